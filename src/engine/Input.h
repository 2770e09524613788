#pragma once
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

// Pointer positions are screen pixels, origin at the bottom-left, y up.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;       // screen
  Vec2 pressPosition;  // screen
  Vec2 delta;          // screen, since the last event
  Vec2 worldPosition;  // canvas units
  NodeRef pressed;     // the node that took the press
  bool dragging = false;
};

// Components receive pointer events by implementing these; the event goes to the topmost hit
// node, bubbling up to the first ancestor that handles it.
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData& e) = 0;
  virtual void OnEndDrag(const PointerEventData&) {}
};

// A desktop mouse's extras. A right click (pressed and let go without moving away) goes to the
// topmost handler under it, as a tap does.
struct ISecondaryClickHandler {
  virtual ~ISecondaryClickHandler() = default;
  virtual void OnSecondaryClick(const PointerEventData& e) = 0;
};
// The wheel over a node: delta in screen pixels, positive y scrolls the content up (the
// wheel turned away from the player).
struct IScrollHandler {
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& e, Vec2 delta) = 0;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // screen
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// Raw pointer input as the backend delivers it, queued and dispatched at the frame's input
// step. The mouse is pointer 0 and also shows as touch 0 in the per-frame touch list.
struct RawPointer {
  enum class Kind { Down, Move, Up } kind;
  int pointerId;
  Vec2 position;  // screen
};

class InputState {
 public:
  // Per-frame touch list, as of this frame's input step.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
  const std::vector<Touch>& touches() const { return touches_; }
  bool GetMouseButton() const { return mouseHeld_; }
  bool GetMouseButtonDown() const { return mouseDown_; }
  bool GetMouseButtonUp() const { return mouseUp_; }
  Vec2 mousePosition() const { return mousePos_; }
  bool backPressed() const { return back_; }

 private:
  friend class World;
  std::vector<Touch> touches_;
  bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false, back_ = false;
  Vec2 mousePos_;
};

}  // namespace engine
