// The page's side of the forms library: builds the elements of each form, paints on its canvas
// and hands the browser's events to the game one at a time.
var FormsWebLibrary = {
  $FormsWeb: {
    forms: {},
    // Events that came while another was running, in order.
    queue: [],
    // An event is running: it is waiting for a frame or for a modal form's answer.
    busy: false,
    // The form whose modal wait is on, and how to wake it.
    modal: 0,
    modalWake: null,
    // The one pointer that holds the capture: {form, pointerId, button}.
    capture: null,
    ctx: null,
    clips: 0,
    measureCtx: null,
    barThickness: -1,
    // The main form's menu bar, in CSS pixels, as the desktop games' one-line menu bar.
    menuBarHeight: 20,
    // What the first frame does not show, put off until that frame is on the screen (null once
    // it is).
    deferred: [],
    // Runs `work` once the page's first board is on the screen, or now if it already is: what a
    // player cannot see in the first frame need not delay it.
    afterFirstFrame: function(work) {
      if (FormsWeb.deferred) FormsWeb.deferred.push(work); else work();
    },
    // Called as the first board is drawn: the work put off runs in a task of its own right after
    // the frame that shows it (a message posted from the frame's callbacks runs once the frame
    // has been drawn), before any later frame.
    firstBoardDrawn: function() {
      requestAnimationFrame(function() {
        var channel = new MessageChannel();
        channel.port1.onmessage = function() {
          var work = FormsWeb.deferred;
          FormsWeb.deferred = null;
          work.forEach(function(w) { w(); });
        };
        channel.port2.postMessage(0);
      });
    },

    // Puts a canvas over the part of the surface given, in CSS pixels, with as many pixels of its
    // own as the display has there.
    placeCanvas: function(canvas, left, top, width, height, scale) {
      canvas.style.left = left + 'px';
      canvas.style.top = top + 'px';
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
      // A new size, even the same one, makes the canvas a new backing store.
      var w = Math.round(width * scale), h = Math.round(height * scale);
      if (canvas.width !== w) canvas.width = w;
      if (canvas.height !== h) canvas.height = h;
    },
    color: function(c) {
      return '#' + ('00000' + (c >>> 0).toString(16)).slice(-6);
    },
    font: function(px, bold) {
      return (bold ? 'bold ' : '') + px + 'px "Liberation Sans", sans-serif';
    },
    // Sets a context's font, which the browser parses anew at each assignment, only when it
    // changes, and gives the font's ascent in whole pixels.
    useFont: function(ctx, px, bold) {
      var key = px * 2 + (bold ? 1 : 0);
      if (ctx.fontKey !== key) {
        ctx.font = FormsWeb.font(px, bold);
        ctx.fontKey = key;
      }
      var metrics = FormsWeb.metrics[key];
      if (!metrics) {
        var m = ctx.measureText('Ag');
        metrics = FormsWeb.metrics[key] = [Math.round(m.fontBoundingBoxAscent),
                                           Math.round(m.fontBoundingBoxDescent)];
      }
      return metrics;
    },
    metrics: {},
    // The numbers the game's side knows, by the names it gives them (see dom.h).
    PointerEvent: {Press: 0, Move: 1, Release: 2, CaptureLost: 3},
    ElementKind: {Button: 1, TextBox: 2},
    MemoKey: {Keep: 0, PassOn: 1, Swallow: 2},
    // The modifiers and held buttons (forms::shift).
    Shift: {Shift: 1, Alt: 2, Ctrl: 4, Left: 8, Right: 16, Middle: 32},
    // Key codes (forms::keys): where a key is, whatever it types.
    Keys: {Backspace: 0x08, Tab: 0x09, Return: 0x0D, Escape: 0x1B, Space: 0x20, PageUp: 0x21,
           PageDown: 0x22, End: 0x23, Home: 0x24, Left: 0x25, Up: 0x26, Right: 0x27, Down: 0x28,
           Insert: 0x2D, Delete: 0x2E, Digit0: 0x30, A: 0x41, Numpad0: 0x60, F1: 0x70, F12: 0x7B},
    shift: function(e) {
      var S = FormsWeb.Shift, s = 0;
      if (e.shiftKey) s |= S.Shift;
      if (e.altKey) s |= S.Alt;
      if (e.ctrlKey) s |= S.Ctrl;
      // PointerEvent.buttons: 1 the primary button, 2 the secondary, 4 the middle one.
      if (e.buttons & 1) s |= S.Left;
      if (e.buttons & 2) s |= S.Right;
      if (e.buttons & 4) s |= S.Middle;
      return s;
    },
    // Runs the game's handler for an event now, or after the one still running; an event for
    // the form whose modal wait is on runs now, as the desktop's modal loop runs it.
    deliver: function(form, call) {
      if (FormsWeb.busy && FormsWeb.modal !== form) {
        FormsWeb.queue.push(call);
        return;
      }
      FormsWeb.run(call);
    },
    run: function(call) {
      var before = Asyncify.currData;
      call();
      if (!before && Asyncify.currData) {
        FormsWeb.busy = true;
        Asyncify.whenDone().then(function() {
          FormsWeb.busy = false;
          FormsWeb.drain();
        });
      }
    },
    drain: function() {
      while (!FormsWeb.busy && FormsWeb.queue.length > 0) FormsWeb.run(FormsWeb.queue.shift());
    },
    // Measured once, when the game first has content larger than the page: the probe costs a
    // layout of the page, which a page that fits never pays.
    scrollBarThickness: function() {
      if (FormsWeb.barThickness < 0) {
        var probe = document.createElement('div');
        probe.style.cssText = 'position:absolute;top:-200px;width:100px;height:100px;overflow:scroll';
        document.documentElement.appendChild(probe);
        FormsWeb.barThickness = probe.offsetWidth - probe.clientWidth;
        probe.remove();
      }
      return FormsWeb.barThickness;
    },
    // Where an event lies on an element, in CSS pixels from its top-left corner.
    pointAt: function(element, e, inside) {
      var r = element.getBoundingClientRect();
      var x = e.clientX - r.left - (inside ? element.clientLeft : 0);
      var y = e.clientY - r.top - (inside ? element.clientTop : 0);
      return [Math.floor(x), Math.floor(y)];
    },
    // The form's pointer is the surface's, canvas and all: the canvas covers only the top left
    // of it (what the form paints), and a drag goes on beyond it. The edge's canvas lets the
    // pointer through; the buttons and the rules box have their own.
    listenPointer: function(id, surface, canvas) {
      var mine = function(e) { return e.target === surface || e.target === canvas; };
      surface.addEventListener('pointerdown', function(e) {
        if (!mine(e)) return;
        e.preventDefault();
        // One capture at a time: a second finger, pen or button during a drag is not seen.
        if (FormsWeb.capture || e.button < 0 || e.button > 2) return;
        FormsWeb.capture = {form: id, pointerId: e.pointerId, button: e.button};
        try {
          surface.setPointerCapture(e.pointerId);
        } catch (err) {
        }
        var p = FormsWeb.pointAt(surface, e, false), s = FormsWeb.shift(e), b = e.button;
        FormsWeb.deliver(id, function() { _web_pointer(id, FormsWeb.PointerEvent.Press, b, s, p[0], p[1]); });
      });
      var release = function(e) {
        var c = FormsWeb.capture;
        FormsWeb.capture = null;
        var p = FormsWeb.pointAt(surface, e, false), s = FormsWeb.shift(e), b = c.button;
        FormsWeb.deliver(id, function() { _web_pointer(id, FormsWeb.PointerEvent.Release, b, s, p[0], p[1]); });
      };
      // The bit of PointerEvent.buttons that each PointerEvent.button holds down.
      var held = [1, 4, 2];
      surface.addEventListener('pointermove', function(e) {
        var c = FormsWeb.capture;
        if (c ? c.pointerId !== e.pointerId : e.pointerType !== 'mouse' || !mine(e)) return;
        // With another button still down, the browser reports the release of the one that
        // started the drag as a move.
        if (c && e.button === c.button && (e.buttons & held[c.button]) === 0) {
          release(e);
          return;
        }
        var p = FormsWeb.pointAt(surface, e, false), s = FormsWeb.shift(e);
        FormsWeb.deliver(id, function() { _web_pointer(id, FormsWeb.PointerEvent.Move, 0, s, p[0], p[1]); });
      });
      surface.addEventListener('pointerup', function(e) {
        var c = FormsWeb.capture;
        if (!c || c.pointerId !== e.pointerId || c.button !== e.button) return;
        release(e);
      });
      var lost = function(e) {
        var c = FormsWeb.capture;
        if (!c || c.pointerId !== e.pointerId) return;
        // The release will not come: the drag ends as a lost capture ends it on the desktop.
        FormsWeb.capture = null;
        FormsWeb.deliver(id, function() { _web_pointer(id, FormsWeb.PointerEvent.CaptureLost, 0, 0, 0, 0); });
      };
      surface.addEventListener('pointercancel', lost);
      surface.addEventListener('lostpointercapture', lost);
      surface.addEventListener('contextmenu', function(e) { if (mine(e)) e.preventDefault(); });
    },
    // A read-only text box: the caret and the selection are the browser's, the press goes to the
    // form's handler.
    textArea: function(id, control) {
      var element = document.createElement('textarea');
      element.readOnly = true;
      element.spellcheck = false;
      element.setAttribute('autocomplete', 'off');
      element.addEventListener('pointerdown', function(e) {
        if (e.button < 0 || e.button > 2) return;
        var p = FormsWeb.pointAt(element, e, true), s = FormsWeb.shift(e), b = e.button;
        FormsWeb.deliver(id, function() { _web_text_box_press(id, control, b, s, p[0], p[1]); });
      });
      // The keys the box keeps, passes on and swallows are the game's rule, not the browser's.
      element.addEventListener('keydown', function(e) {
        if (e.metaKey || e.isComposing) return;
        if (_web_text_box_key(FormsWeb.keyCode(e.code), FormsWeb.shift(e)) === FormsWeb.MemoKey.Swallow) {
          e.preventDefault();
        }
      });
      return element;
    },
    // The forms library's code for a key, from where it is on the keyboard
    // (KeyboardEvent.code), so that the key marked 1 is Digit1 on any layout; 0 for the others.
    keyCode: function(code) {
      var K = FormsWeb.Keys, m;
      if ((m = /^Digit([0-9])$/.exec(code))) return K.Digit0 + +m[1];
      if ((m = /^Numpad([0-9])$/.exec(code))) return K.Numpad0 + +m[1];
      if ((m = /^Key([A-Z])$/.exec(code))) return K.A + m[1].charCodeAt(0) - 'A'.charCodeAt(0);
      if ((m = /^F([0-9]+)$/.exec(code)) && +m[1] >= 1 && K.F1 + +m[1] - 1 <= K.F12) return K.F1 + +m[1] - 1;
      return {Backspace: K.Backspace, Tab: K.Tab, Enter: K.Return, NumpadEnter: K.Return,
              Escape: K.Escape, Space: K.Space, PageUp: K.PageUp, PageDown: K.PageDown, End: K.End,
              Home: K.Home, ArrowLeft: K.Left, ArrowUp: K.Up, ArrowRight: K.Right,
              ArrowDown: K.Down, Insert: K.Insert, Delete: K.Delete}[code] || 0;
    },
    listenKeys: function(mainId) {
      // Before any element sees the key, as a form previews the keys of its controls.
      document.addEventListener('keydown', function(e) {
        if (e.isComposing) return;
        var key = FormsWeb.keyCode(e.code);
        if (!key) return;
        // The modal form waiting for its answer has the keyboard, else the page's own form.
        var id = FormsWeb.modal || mainId;
        var shift = FormsWeb.shift(e);
        if (FormsWeb.busy && FormsWeb.modal !== id) {
          // It waits for the running handler, and goes to the game alone.
          e.preventDefault();
          FormsWeb.queue.push(function() { _web_key(id, key, shift); });
          return;
        }
        var taken = 0;
        FormsWeb.run(function() { taken = _web_key(id, key, shift); });
        if (taken || (FormsWeb.busy && FormsWeb.modal !== id)) e.preventDefault();
      }, true);
      // The game tells a key's repeats from its presses by its releases.
      document.addEventListener('keyup', function(e) {
        var key = FormsWeb.keyCode(e.code);
        if (!key) return;
        var id = FormsWeb.modal || mainId;
        FormsWeb.deliver(id, function() { _web_key_up(id, key); });
      }, true);
      // Keys let go in another window or tab never come back here as releases.
      window.addEventListener('blur', function() { _web_keyboard_lost(); });
    },
  },

  forms_web_create_form: function(id, isMain, caption, clientWidth, clientHeight, color) {
    var f = {id: id, isMain: !!isMain, controls: {}, caption: UTF8ToString(caption)};
    var client = document.createElement('div');
    client.className = 'client';
    client.style.background = FormsWeb.color(color);
    var surface = document.createElement('div');
    surface.className = 'surface';
    var canvas = document.createElement('canvas');
    canvas.className = 'board';
    surface.appendChild(canvas);
    client.appendChild(surface);
    f.client = client;
    f.surface = surface;
    f.canvas = canvas;
    if (isMain) {
      var root = document.getElementById('form-main') || document.body;
      var menu = document.createElement('div');
      menu.className = 'menubar';
      menu.setAttribute('role', 'menubar');
      menu.style.background = FormsWeb.color(color);
      menu.style.height = FormsWeb.menuBarHeight + 'px';
      root.appendChild(menu);
      root.appendChild(client);
      f.root = root;
      f.menu = menu;
      FormsWeb.listenKeys(id);
      window.addEventListener('resize', function() {
        FormsWeb.deliver(id, function() { _web_viewport_changed(id); });
      });
    } else {
      var dialog = document.createElement('dialog');
      dialog.className = 'form';
      var title = document.createElement('div');
      title.className = 'title';
      var text = document.createElement('span');
      text.textContent = f.caption;
      var close = document.createElement('button');
      close.type = 'button';
      close.className = 'close';
      close.textContent = "\u00d7";
      close.setAttribute('aria-label', 'Fermer');
      close.tabIndex = -1;
      close.addEventListener('click', function() {
        FormsWeb.deliver(id, function() { _web_close(id); });
      });
      title.appendChild(text);
      title.appendChild(close);
      dialog.appendChild(title);
      dialog.appendChild(client);
      // Named by its title bar, as a window is by its title.
      text.id = 'form-title-' + id;
      dialog.setAttribute('aria-labelledby', text.id);
      client.style.width = clientWidth + 'px';
      client.style.height = clientHeight + 'px';
      f.designWidth = clientWidth;
      f.designHeight = clientHeight;
      // Escape asks the form to close; the form decides.
      dialog.addEventListener('cancel', function(e) {
        e.preventDefault();
        FormsWeb.deliver(id, function() { _web_close(id); });
      });
      dialog.addEventListener('keydown', function(e) {
        if (e.key !== 'Enter' || e.ctrlKey || e.altKey || e.metaKey) return;
        if (document.activeElement && document.activeElement.tagName === 'BUTTON') return;
        e.preventDefault();
        FormsWeb.deliver(id, function() { _web_default_button(id); });
      });
      // The page takes the dialog when it first opens: until then it costs the page nothing.
      f.root = dialog;
      f.dialog = dialog;
    }
    FormsWeb.listenPointer(id, surface, canvas);
    FormsWeb.forms[id] = f;
  },

  forms_web_add_menu_item: function(id, index, caption) {
    var f = FormsWeb.forms[id];
    var item = document.createElement('button');
    item.type = 'button';
    item.className = 'menuitem';
    item.setAttribute('role', 'menuitem');
    item.textContent = UTF8ToString(caption);
    item.addEventListener('click', function() {
      FormsWeb.deliver(id, function() { _web_menu(id, index); });
    });
    f.menu.appendChild(item);
  },

  forms_web_sync_control: function(id, control, kind, left, top, width, height, visible, enabled,
                                   text, fontPixels, bold, color) {
    var f = FormsWeb.forms[id];
    var c = f.controls[control];
    var value = UTF8ToString(text);
    if (!c) {
      var element;
      if (kind === FormsWeb.ElementKind.Button) {
        element = document.createElement('button');
        element.type = 'button';
        element.addEventListener('click', function() {
          FormsWeb.deliver(id, function() { _web_button(id, control); });
        });
      } else if (FormsWeb.deferred) {
        // Until the first board is on the screen, a text box is a plain element that shows its
        // text the same to the pixel: the browser makes a text area's editing parts in a time the
        // first frame would wait for, and nobody can reach the box before that frame. The text
        // area takes its place right after it.
        element = document.createElement('div');
        FormsWeb.afterFirstFrame(function() {
          var record = f.controls[control];
          if (!record || record.element !== element) return;
          var box = FormsWeb.textArea(id, control);
          box.className = element.className;
          box.style.cssText = element.style.cssText;
          box.disabled = element.disabled;
          box.value = record.text;
          element.replaceWith(box);
          record.element = box;
        });
      } else {
        element = FormsWeb.textArea(id, control);
      }
      element.className = kind === FormsWeb.ElementKind.Button ? 'button' : 'textbox';
      c = {id: control, element: element, text: null};
      f.controls[control] = c;
      f.surface.appendChild(element);
    }
    var el = c.element, st = el.style;
    st.left = left + 'px';
    st.top = top + 'px';
    st.width = width + 'px';
    st.height = height + 'px';
    st.display = visible ? '' : 'none';
    st.font = FormsWeb.font(fontPixels, bold);
    st.color = FormsWeb.color(color);
    el.disabled = !enabled;
    if (c.text !== value) {
      c.text = value;
      if (el.tagName === 'TEXTAREA') el.value = value; else el.textContent = value;
    }
    if (kind === FormsWeb.ElementKind.Button && f.dialog && !f.focusSet) {
      el.autofocus = true;
      f.focusSet = true;
    }
  },

  // The elements follow each other in the page as Tab visits them.
  forms_web_set_tab_order: function(id, controls, count) {
    var f = FormsWeb.forms[id];
    for (var i = 0; i < count; i++) f.surface.appendChild(f.controls[HEAP32[(controls >> 2) + i]].element);
  },

  forms_web_remove_control: function(id, control) {
    var f = FormsWeb.forms[id];
    var c = f.controls[control];
    if (!c) return;
    c.element.remove();
    delete f.controls[control];
  },

  forms_web_set_icon: function(rgba, width, height) {
    var pixels = HEAPU8.slice(rgba, rgba + width * height * 4);
    // Made into a picture once the first board is on the screen, when the page has nothing
    // else to do: it is not needed before.
    FormsWeb.afterFirstFrame(function() {
      (window.requestIdleCallback || setTimeout)(function() {
        var canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        var ctx = canvas.getContext('2d');
        var image = ctx.createImageData(width, height);
        image.data.set(pixels);
        ctx.putImageData(image, 0, 0);
        var link = document.querySelector('link[rel="icon"]');
        if (!link) {
          link = document.createElement('link');
          link.rel = 'icon';
          document.head.appendChild(link);
        }
        link.href = canvas.toDataURL('image/png');
      });
    });
  },

  forms_web_client_size: function(id, out) {
    var f = FormsWeb.forms[id];
    var w, h;
    if (f.isMain) {
      if (f.root.hidden) {
        // Not laid out before it is first shown: the form fills the page, which has no scroll
        // bars of its own (so the window's inner size is the page's, known without a layout),
        // and its client everything under the menu bar.
        w = window.innerWidth;
        h = Math.max(0, window.innerHeight - FormsWeb.menuBarHeight);
      } else {
        w = f.client.offsetWidth;
        h = f.client.offsetHeight;
      }
    } else {
      w = f.designWidth;
      h = f.designHeight;
    }
    HEAP32[out >> 2] = w;
    HEAP32[(out >> 2) + 1] = h;
  },

  forms_web_scroll_bar_thickness: function(id) {
    return FormsWeb.forms[id].isMain ? FormsWeb.scrollBarThickness() : 0;
  },

  forms_web_device_pixel_ratio: function() {
    return window.devicePixelRatio || 1;
  },

  forms_web_set_surface: function(id, width, height, canvasWidth, canvasHeight, edgeLeft, edgeTop,
                                  edgeWidth, edgeHeight, scale, vertical, horizontal) {
    var f = FormsWeb.forms[id];
    f.surface.style.width = width + 'px';
    f.surface.style.height = height + 'px';
    FormsWeb.placeCanvas(f.canvas, 0, 0, canvasWidth, canvasHeight, scale);
    if (edgeWidth > 0 && edgeHeight > 0 && !f.edge) {
      f.edge = document.createElement('canvas');
      f.edge.className = 'board edge';
      f.edge.setAttribute('aria-hidden', 'true');
      f.canvas.after(f.edge);
    }
    if (f.edge) {
      f.edge.style.display = edgeWidth > 0 && edgeHeight > 0 ? '' : 'none';
      FormsWeb.placeCanvas(f.edge, edgeLeft, edgeTop, edgeWidth, edgeHeight, scale);
    }
    // The scroll bars the forms library decided on, not the browser's own choice.
    f.client.style.overflowY = vertical ? 'scroll' : 'hidden';
    f.client.style.overflowX = horizontal ? 'scroll' : 'hidden';
  },

  forms_web_paint_begin: function(id, canvas, originX, originY, x, y, width, height, color) {
    var f = FormsWeb.forms[id];
    // A canvas's drawing context is made for its first paint, the dialogs' when they first open.
    var ctx = canvas ? f.edgeCtx || (f.edgeCtx = f.edge.getContext('2d', {alpha: false}))
                     : f.ctx || (f.ctx = f.canvas.getContext('2d', {alpha: false}));
    FormsWeb.ctx = ctx;
    ctx.save();
    if (originX || originY) ctx.translate(-originX, -originY);
    ctx.beginPath();
    ctx.rect(x, y, width, height);
    ctx.clip();
    ctx.fillStyle = FormsWeb.color(color);
    ctx.fillRect(x, y, width, height);
  },

  forms_web_clip_push: function(x, y, width, height) {
    var ctx = FormsWeb.ctx;
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, width, height);
    ctx.clip();
  },

  forms_web_clip_pop: function() {
    FormsWeb.ctx.restore();
    // The font goes back with the rest of the state.
    FormsWeb.ctx.fontKey = undefined;
  },

  forms_web_fill: function(x, y, width, height, color) {
    var ctx = FormsWeb.ctx;
    ctx.fillStyle = FormsWeb.color(color);
    ctx.fillRect(x, y, width, height);
  },

  forms_web_line: function(x1, y1, x2, y2, width, color) {
    var ctx = FormsWeb.ctx;
    ctx.strokeStyle = FormsWeb.color(color);
    ctx.lineWidth = width;
    ctx.beginPath();
    ctx.moveTo(x1, y1);
    ctx.lineTo(x2, y2);
    ctx.stroke();
  },

  forms_web_text: function(x, y, text, length, pixels, bold, color) {
    var ctx = FormsWeb.ctx;
    var metrics = FormsWeb.useFont(ctx, pixels, bold);
    ctx.fillStyle = FormsWeb.color(color);
    ctx.fillText(UTF8ToString(text, length), x, y + metrics[0]);
  },

  forms_web_paint_end: function(canvas) {
    FormsWeb.ctx.restore();
    FormsWeb.ctx.fontKey = undefined;
    FormsWeb.ctx = null;
    // For whoever measures start-up: the first board is on the canvas (the edge's is painted
    // before it).
    if (!FormsWeb.painted && !canvas) {
      FormsWeb.painted = true;
      performance.mark('brisaque-first-paint');
      FormsWeb.firstBoardDrawn();
    }
  },

  forms_web_measure: function(text, length, pixels, bold, out) {
    // On a canvas that never joins the page, so that measuring never waits for its styles.
    if (!FormsWeb.measureCtx) FormsWeb.measureCtx = document.createElement('canvas').getContext('2d');
    var ctx = FormsWeb.measureCtx;
    var metrics = FormsWeb.useFont(ctx, pixels, bold);
    HEAPF64[out >> 3] = length > 0 ? ctx.measureText(UTF8ToString(text, length)).width : 0;
    HEAPF64[(out >> 3) + 1] = metrics[0] + metrics[1];
  },

  forms_web_show: function(id) {
    var f = FormsWeb.forms[id];
    if (f.isMain) {
      document.title = f.caption;
      f.root.hidden = false;
    } else if (!f.dialog.open) {
      if (!f.dialog.isConnected) document.body.appendChild(f.dialog);
      f.dialog.showModal();
    }
  },

  forms_web_hide: function(id) {
    var f = FormsWeb.forms[id];
    if (f.isMain) {
      f.root.hidden = true;
    } else if (f.dialog.open) {
      f.dialog.close();
    }
  },

  forms_web_wait_frame: function() {
    Asyncify.handleSleep(function(wakeUp) {
      // After the frame that shows the canvas as it is now: a task queued from the frame's own
      // callback runs once the frame has been drawn.
      requestAnimationFrame(function() {
        var channel = new MessageChannel();
        channel.port1.onmessage = function() { wakeUp(); };
        channel.port2.postMessage(0);
      });
    });
  },

  forms_web_wait_modal: function(id) {
    Asyncify.handleSleep(function(wakeUp) {
      FormsWeb.modal = id;
      FormsWeb.modalWake = wakeUp;
    });
  },

  forms_web_wake_modal: function(id) {
    if (FormsWeb.modal !== id || !FormsWeb.modalWake) return;
    var wake = FormsWeb.modalWake;
    FormsWeb.modalWake = null;
    FormsWeb.modal = 0;
    // Once the event that gave the answer has returned to the browser.
    Promise.resolve().then(function() { wake(); });
  },

  forms_web_show_error: function(title, message) {
    var dialog = document.createElement('dialog');
    dialog.className = 'form error';
    var head = document.createElement('div');
    head.className = 'title';
    head.textContent = UTF8ToString(title);
    var text = document.createElement('p');
    text.textContent = UTF8ToString(message);
    var ok = document.createElement('button');
    ok.type = 'button';
    ok.textContent = 'OK';
    ok.addEventListener('click', function() { dialog.close(); dialog.remove(); });
    dialog.appendChild(head);
    dialog.appendChild(text);
    dialog.appendChild(ok);
    document.body.appendChild(dialog);
    dialog.showModal();
  },
};

autoAddDeps(FormsWebLibrary, '$FormsWeb');
mergeInto(LibraryManager.library, FormsWebLibrary);
