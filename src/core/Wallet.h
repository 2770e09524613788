#pragma once
#include <cstdint>

// The diamond balance (GameData::moneyCount and the key "moneyCount") changes only through
// here: every addition held within the 32-bit range by engine::SaturatingAdd, and written at
// once. A balance at the top stays there instead of wrapping negative, which the next launch
// would read as it stands.
namespace Wallet {

// Adds `amount` (negative to pay) to the balance and writes it; returns the new balance.
int32_t Add(int32_t amount);

// `amount` times `factor` (the three-fold claims), held within the 32-bit range.
int32_t Times(int32_t amount, int32_t factor);

}  // namespace Wallet
