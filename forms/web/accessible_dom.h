#pragma once

// The page's side of what screen readers are shown (accessibility.js). Rectangles are the form's
// client coordinates, in CSS pixels; an item's are its group's.
extern "C" {

// Hides the form's canvas from screen readers and makes the layer that stands for it; the main
// form's also makes the page's live region.
void forms_web_a11y_init(int form);
void forms_web_a11y_group(int form, int group, const char* name, const char* roleDescription,
                          const char* description, int left, int top, int width, int height);
void forms_web_a11y_item(int form, int group, int item, const char* name, int left, int top,
                         int width, int height);
// A label's text, named by `key`; `order` places it among the others. An empty text takes the
// label out of what screen readers see.
void forms_web_a11y_text(int form, int key, int order, const char* text, int left, int top,
                         int width, int height);
void forms_web_a11y_name_control(int form, int control, const char* name);
void forms_web_announce(const char* sentence);
}
