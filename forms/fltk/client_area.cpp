#include "forms/fltk/client_area.h"

#include "forms/fltk/canvas_widget.h"
#include "forms/fltk/colors.h"
#include "forms/fltk/control_widget.h"
#include "forms/form.h"
#include "forms/scroll_bars.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>

namespace forms::fltk {

namespace {

// Logical pixels a scroll bar arrow or a turn of the wheel moves by: FLTK's own step at 1.
constexpr int ScrollStep = 16;

}  // namespace

ClientArea::ClientArea(Form& form, double scale, int x, int y, int w, int h)
    : Fl_Scroll(x, y, w, h), form_(form) {
  // Children join explicitly, in the order the tab order asks for.
  end();
  box(FL_FLAT_BOX);
  color(ToFl(form.FormColor));
  scrollbar.clear_visible_focus();
  hscrollbar.clear_visible_focus();
  scrollbar.callback(Scrolled, this);
  hscrollbar.callback(Scrolled, this);
  // A click on an arrow scrolls the same part of the game at any scale.
  scrollbar.linesize(ScaledLength(ScrollStep, scale));
  hscrollbar.linesize(ScaledLength(ScrollStep, scale));
  canvas_ = new CanvasWidget(form, scale);
  canvas_->resize(x, y, w, h);
  // Below everything else, the scroll bars included.
  insert(*canvas_, 0);
  for (const auto& control : form.Controls()) AddControl(*control);
  Fl::add_check(LayoutCheck, this);
}

ClientArea::~ClientArea() {
  Fl::remove_check(LayoutCheck, this);
}

ClientMapping ClientArea::Mapping() const {
  return canvas_->Mapping();
}

int ClientArea::ScrollbarThickness() const {
  return scrollbar_size() != 0 ? scrollbar_size() : Fl::scrollbar_size();
}

void ClientArea::Invalidate(const Rect& r) {
  // Whatever changed may have moved the edge of the content.
  layoutPending_ = true;
  const int visibleW = w() - (vertical_ ? ScrollbarThickness() : 0);
  const int visibleH = h() - (horizontal_ ? ScrollbarThickness() : 0);
  const Rect at = Mapping().ToWindow(r).Intersected({x(), y(), visibleW, visibleH});
  if (at.Empty()) return;
  // FLTK keeps a window's damage as an X region of every rectangle it is given, and each paint
  // copies and intersects that region again and again (the clip of X, of Xft, of every clip a
  // widget pushes), in blocks sized by its number of rectangles. A board in any of its many
  // shapes would have the allocator keep freed blocks of as many sizes, a few of each, for good.
  // The canvas paints the region's bounding box anyway, so the damage given is one rectangle:
  // what has changed since the last paint.
  if (canvas_->damage() == 0) pendingDamage_ = {};
  pendingDamage_ = pendingDamage_.United(at);
  canvas_->damage(FL_DAMAGE_USER1, pendingDamage_.left, pendingDamage_.top, pendingDamage_.width,
                  pendingDamage_.height);
  // The canvas repaints under the widgets too, so they have to paint again on top of it.
  for (ControlWidget* widget : widgets_) {
    Fl_Widget& w = widget->Widget();
    if (!w.visible()) continue;
    if (!Rect{w.x(), w.y(), w.w(), w.h()}.Intersected(at).Empty()) w.damage(FL_DAMAGE_ALL);
  }
}

void ClientArea::draw() {
  // The canvas fills every damaged rectangle of this paint, also those a widget damaged for
  // itself alone (a caret, a focus box). Such a widget would only paint its small part again on
  // top of the fill, so whatever of it lies in the paint is painted whole.
  if (canvas_->damage() != 0) {
    for (ControlWidget* widget : widgets_) {
      Fl_Widget& w = widget->Widget();
      if (w.visible() && fl_not_clipped(w.x(), w.y(), w.w(), w.h()) != 0) {
        w.clear_damage(static_cast<uchar>(w.damage() | FL_DAMAGE_ALL));
      }
    }
  }
  // Scrolling copies the kept pixels within the buffer and waits for the server to say what it
  // could not copy, which takes exposure events; every other copy must not have them. The copy
  // of the finished buffer to the window, after this, would otherwise have the server send a
  // NoExpose event that nothing reads: a replay paints its steps without handling events, so the
  // 8-disc one (255 steps) left over a thousand of them in Xlib's queue, whose entries Xlib keeps
  // for good, and the game's memory grew by the longest replay seen.
  if (fl_gc != nullptr) XSetGraphicsExposures(fl_display, fl_gc, True);
  Fl_Scroll::draw();
  if (fl_gc != nullptr) XSetGraphicsExposures(fl_display, fl_gc, False);
}

ControlWidget* ClientArea::WidgetOf(const Control& control) const {
  for (ControlWidget* widget : widgets_) {
    if (widget->Source() == &control) return widget;
  }
  return nullptr;
}

void ClientArea::AddControl(Control& control) {
  layoutPending_ = true;
  if (!control.IsWindowed() || WidgetOf(control) != nullptr) return;
  ControlWidget* widget = MakeControlWidget(control);
  if (widget == nullptr) return;
  add(widget->Widget());
  widgets_.push_back(widget);
  widget->Sync(Mapping());
  SortByTabOrder();
}

void ClientArea::RemoveControl(Control& control) {
  layoutPending_ = true;
  ControlWidget* widget = WidgetOf(control);
  if (widget == nullptr) return;
  std::erase(widgets_, widget);
  widget->Detach();
  Fl_Widget& w = widget->Widget();
  w.hide();
  remove(w);
  // The control may be destroyed from its own widget's callback.
  Fl::delete_widget(&w);
}

void ClientArea::ControlChanged(Control& control) {
  layoutPending_ = true;
  ControlWidget* widget = WidgetOf(control);
  if (widget == nullptr) return;
  widget->Sync(Mapping());
  SortByTabOrder();
}

void ClientArea::SortByTabOrder() {
  std::vector<ControlWidget*> sorted;
  for (const Control* control : form_.TabOrder()) {
    if (ControlWidget* widget = WidgetOf(*control)) sorted.push_back(widget);
  }
  widgets_ = std::move(sorted);
  // FLTK moves the focus in child order; the canvas stays first, below every widget.
  insert(*canvas_, 0);
  for (std::size_t i = 0; i < widgets_.size(); ++i) {
    insert(widgets_[i]->Widget(), static_cast<int>(i) + 1);
  }
}

void ClientArea::UpdateLayout() {
  layoutPending_ = false;
  const ClientMapping mapping = Mapping();
  const Rect extent = form_.ContentExtent();
  const int contentW = mapping.ToWindowLength(extent.Right());
  const int contentH = mapping.ToWindowLength(extent.Bottom());
  // The same decision Fl_Scroll makes when it draws, made here first so that the canvas can
  // fill exactly what is visible and no more.
  const int thickness = ScrollbarThickness();
  const ScrollBarLayout bars = LayOutScrollBars(contentW, contentH, w(), h(), thickness, thickness);
  const bool vertical = bars.vertical, horizontal = bars.horizontal;
  const int innerW = bars.innerWidth, innerH = bars.innerHeight;
  const int canvasW = std::max(contentW, innerW), canvasH = std::max(contentH, innerH);
  const bool resized = canvasW != canvas_->w() || canvasH != canvas_->h();
  if (resized) canvas_->size(canvasW, canvasH);
  // A window that grew may leave the old scroll position past the end of the content.
  const int scrollX = std::clamp(xposition(), 0, canvasW - innerW);
  const int scrollY = std::clamp(yposition(), 0, canvasH - innerH);
  if (scrollX != xposition() || scrollY != yposition()) {
    scroll_to(scrollX, scrollY);
    redraw();
  }
  if (vertical != vertical_ || horizontal != horizontal_) {
    vertical_ = vertical;
    horizontal_ = horizontal;
    redraw();
  } else if (resized) {
    if (vertical_) scrollbar.redraw();
    if (horizontal_) hscrollbar.redraw();
  }
  const int clientW = mapping.ToLogicalLength(innerW), clientH = mapping.ToLogicalLength(innerH);
  if (clientW != clientWidth_ || clientH != clientHeight_) {
    clientWidth_ = clientW;
    clientHeight_ = clientH;
    form_.ClientResized(clientW, clientH);
  }
}

void ClientArea::resize(int x, int y, int w, int h) {
  Fl_Scroll::resize(x, y, w, h);
  UpdateLayout();
}

void ClientArea::LayoutCheck(void* self) {
  static_cast<ClientArea*>(self)->UpdateLayoutIfPending();
}

void ClientArea::Scrolled(Fl_Widget*, void* self) {
  auto* area = static_cast<ClientArea*>(self);
  // Fl_Scroll copies the pixels it keeps; parts invalidated but not yet painted would travel
  // with them, so a scroll with paint pending repaints everything.
  const bool paintPending = area->canvas_->damage() != 0;
  area->scroll_to(static_cast<int>(area->hscrollbar.value()),
                  static_cast<int>(area->scrollbar.value()));
  if (paintPending) area->redraw();
}

}  // namespace forms::fltk
