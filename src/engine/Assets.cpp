/*
 * Passes clip and text lookups on to two replaceable callbacks, each held in a function-local
 * static that is built on first use; until one is bound, its lookups come back empty.
 */
#include "engine/Assets.h"

namespace engine {
namespace {
Assets::ClipProvider& Provider() {
  static Assets::ClipProvider p;
  return p;
}
Assets::TextReader& Reader() {
  static Assets::TextReader r;
  return r;
}
}  // namespace

void Assets::SetClipProvider(ClipProvider p) { Provider() = std::move(p); }
AudioClipRef Assets::Clip(std::string_view name) { return Provider() ? Provider()(name) : nullptr; }
void Assets::SetTextReader(TextReader r) { Reader() = std::move(r); }
std::optional<std::string> Assets::ReadText(std::string_view path) {
  return Reader() ? Reader()(path) : std::nullopt;
}

}  // namespace engine
