#pragma once

// The page's side of the back end, written in JavaScript (library.js). Forms and windowed
// controls are named by small numbers; lengths are CSS pixels, which are the game's logical
// pixels, except inside a paint, where they are the canvas's own pixels.
//
// The numbers that travel between the two sides are named once on each: here and in the core's
// headers (key codes in forms/keyboard.h, modifier bits in forms/control.h, MemoKey in
// forms/memo.h) for C++, in FormsWeb's tables of the same names for JavaScript. The test
// web_messages_agree holds the two to the same values.
namespace forms::web {

// What web_pointer reports.
enum class PointerEvent : int { Press = 0, Move = 1, Release = 2, CaptureLost = 3 };
// What element forms_web_sync_control makes for a control.
enum class ElementKind : int { Button = 1, TextBox = 2 };
// The page's own numbers for mouse buttons (MouseEvent.button).
enum class PageButton : int { Left = 0, Middle = 1, Right = 2 };

}  // namespace forms::web

extern "C" {

void forms_web_create_form(int form, int isMain, const char* caption, int clientWidth,
                           int clientHeight, int color);
void forms_web_add_menu_item(int form, int index, const char* caption);
// kind: an ElementKind.
void forms_web_sync_control(int form, int control, int kind, int left, int top, int width,
                            int height, int visible, int enabled, const char* text, int fontPixels,
                            int bold, int color);
// Puts the form's elements in the order Tab visits them: the `count` controls named.
void forms_web_set_tab_order(int form, const int* controls, int count);
void forms_web_remove_control(int form, int control);
void forms_web_set_icon(const unsigned char* rgba, int width, int height);

// Fills `out` with the client area's full width and height.
void forms_web_client_size(int form, int* out);
// How thick the form's scroll bars are (0 for a dialog, whose client never scrolls). Measuring
// it costs the page a layout: asked only of content larger than the client.
int forms_web_scroll_bar_thickness(int form);
double forms_web_device_pixel_ratio();
// The surface is the form's scrolled content. Its board canvas covers the `canvasWidth` by
// `canvasHeight` at its top left; its edge canvas the rectangle given (none if it is empty).
void forms_web_set_surface(int form, int width, int height, int canvasWidth, int canvasHeight,
                           int edgeLeft, int edgeTop, int edgeWidth, int edgeHeight, double scale,
                           int verticalBar, int horizontalBar);

// Paints on one of the form's canvases (0 the board's, 1 the edge's), whose top left corner is
// at (originX, originY) in the form's canvas pixels; the rest of the calls take those pixels too.
void forms_web_paint_begin(int form, int canvas, int originX, int originY, int x, int y,
                           int width, int height, int color);
void forms_web_clip_push(int x, int y, int width, int height);
void forms_web_clip_pop();
void forms_web_fill(int x, int y, int width, int height, int color);
void forms_web_line(double x1, double y1, double x2, double y2, double width, int color);
void forms_web_text(int x, int y, const char* text, int length, int pixels, int bold, int color);
void forms_web_paint_end(int canvas);
// Width and line height of one line, in pixels of a font `pixels` high.
void forms_web_measure(const char* text, int length, int pixels, int bold, double* out);

void forms_web_show(int form);
void forms_web_hide(int form);
// Both return to the browser until they are woken: the first at the display's next frame, the
// second when the modal form has its result.
void forms_web_wait_frame();
void forms_web_wait_modal(int form);
void forms_web_wake_modal(int form);
void forms_web_show_error(const char* title, const char* message);
}
