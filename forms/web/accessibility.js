// What screen readers get of a form whose board and labels are painted on a canvas: the canvas
// is hidden from them, and a layer of transparent elements over it stands for what it shows (the
// board as one focusable object with a button per peg, each label's text). The game sends only
// what changed. Sentences to speak go to one polite live region for the whole page.
var FormsWebAccessibility = {
  $FormsWebA11y__deps: ['$FormsWeb'],
  $FormsWebA11y: {
    live: null,
    // Sentences said since the page last drew a frame: spoken as one utterance, in order, so
    // that none replaces another before the browser has told the screen reader.
    pending: [],
    scheduled: false,
    // The region's text alternates between ending with and without a no-break space, which is
    // not spoken: the same sentence said twice in a row is still a change, and is read again.
    // Written as a shown text (double quotes), so that the page's face has it: a character the
    // face lacks has the browser look up a font on the system.
    parity: false,

    flush: function() {
      var self = FormsWebA11y;
      self.scheduled = false;
      if (self.pending.length === 0) return;
      self.parity = !self.parity;
      self.live.textContent = self.pending.join(' ') + (self.parity ? "\u00a0" : '');
      self.pending = [];
    },
    // Only a place that changed is written: a peg's new name alone leaves its style untouched.
    place: function(element, left, top, width, height) {
      var key = left + ',' + top + ',' + width + ',' + height;
      if (element.placedAt === key) return;
      element.placedAt = key;
      var st = element.style;
      st.left = left + 'px';
      st.top = top + 'px';
      st.width = width + 'px';
      st.height = height + 'px';
    },

    init: function(id) {
      var f = FormsWeb.forms[id];
      f.canvas.setAttribute('aria-hidden', 'true');
      var layer = document.createElement('div');
      layer.className = 'a11y-layer';
      f.canvas.after(layer);
      f.a11y = {layer: layer, groups: {}, texts: {}};
      if (f.isMain && !FormsWebA11y.live) {
        // In the page before anything is said in it: a region that appears with its text is not
        // read.
        var live = document.createElement('div');
        live.className = 'a11y-live';
        live.setAttribute('aria-live', 'polite');
        live.setAttribute('aria-atomic', 'true');
        document.body.appendChild(live);
        FormsWebA11y.live = live;
      }
    },

    group: function(id, group, name, roleDescription, description, left, top, width, height) {
      var a = FormsWeb.forms[id].a11y;
      var g = a.groups[group];
      if (!g) {
        var element = document.createElement('div');
        element.className = 'a11y-board';
        element.setAttribute('role', 'application');
        element.tabIndex = 0;
        var help = document.createElement('span');
        help.hidden = true;
        help.id = 'a11y-help-' + id + '-' + group;
        element.setAttribute('aria-describedby', help.id);
        element.appendChild(help);
        // Before the labels' texts, as the board comes first in the form.
        a.layer.insertBefore(element, a.layer.firstChild);
        g = a.groups[group] = {element: element, help: help, items: {}};
      }
      g.element.setAttribute('aria-label', name);
      g.element.setAttribute('aria-roledescription', roleDescription);
      g.help.textContent = description;
      FormsWebA11y.place(g.element, left, top, width, height);
    },

    // A peg: a button, so that a screen reader's "activate" (or a touch screen reader's double tap)
    // acts as its key does. Out of the tab order: the board is one stop, its keys play it.
    item: function(id, group, item, name, left, top, width, height) {
      var g = FormsWeb.forms[id].a11y.groups[group];
      var b = g.items[item];
      if (!b) {
        b = g.items[item] = document.createElement('button');
        b.type = 'button';
        b.className = 'a11y-item';
        b.tabIndex = -1;
        b.addEventListener('click', function() {
          FormsWeb.deliver(id, function() { _web_accessible_action(id, group, item); });
        });
        g.element.appendChild(b);
      }
      // Named, with no text of its own to paint.
      b.setAttribute('aria-label', name);
      FormsWebA11y.place(b, left, top, width, height);
    },

    // A label's text, over the label; an empty text takes it out of the tree. `order` keeps the
    // texts in the form's order of controls.
    text: function(id, key, order, text, left, top, width, height) {
      var a = FormsWeb.forms[id].a11y;
      var t = a.texts[key];
      if (!t) {
        t = a.texts[key] = document.createElement('p');
        t.className = 'a11y-text';
        t.order = order;
        var next = null;
        for (var n = a.layer.firstChild; n; n = n.nextSibling) {
          if (n.order > order) {
            next = n;
            break;
          }
        }
        a.layer.insertBefore(t, next);
      }
      var value = text;
      t.hidden = value === '';
      t.textContent = value;
      FormsWebA11y.place(t, left, top, width, height);
    },

    // A windowed control named otherwise than by its text (the rules box).
    nameControl: function(id, control, name) {
      var c = FormsWeb.forms[id].controls[control];
      if (!c) return;
      var value = name;
      if (value) c.element.setAttribute('aria-label', value);
      else c.element.removeAttribute('aria-label');
    },

    announce: function(sentence) {
      var self = FormsWebA11y;
      if (!self.live) return;
      self.pending.push(sentence);
      if (self.scheduled) return;
      self.scheduled = true;
      requestAnimationFrame(self.flush);
    },
  },

  // What a screen reader is shown of a form is made once the page's first board is on the screen
  // (FormsWeb.afterFirstFrame), in the order the game sent it: the first frame shows none of it,
  // and a reader reads the page only after that frame. Texts are read from the game's memory at
  // once, while they are there.
  forms_web_a11y_init: function(id) {
    FormsWeb.afterFirstFrame(function() { FormsWebA11y.init(id); });
  },

  forms_web_a11y_group: function(id, group, name, roleDescription, description, left, top, width,
                                 height) {
    var n = UTF8ToString(name), r = UTF8ToString(roleDescription), d = UTF8ToString(description);
    FormsWeb.afterFirstFrame(function() {
      FormsWebA11y.group(id, group, n, r, d, left, top, width, height);
    });
  },

  forms_web_a11y_item: function(id, group, item, name, left, top, width, height) {
    var n = UTF8ToString(name);
    FormsWeb.afterFirstFrame(function() {
      FormsWebA11y.item(id, group, item, n, left, top, width, height);
    });
  },

  forms_web_a11y_text: function(id, key, order, text, left, top, width, height) {
    var t = UTF8ToString(text);
    FormsWeb.afterFirstFrame(function() {
      FormsWebA11y.text(id, key, order, t, left, top, width, height);
    });
  },

  forms_web_a11y_name_control: function(id, control, name) {
    var n = UTF8ToString(name);
    FormsWeb.afterFirstFrame(function() { FormsWebA11y.nameControl(id, control, n); });
  },

  forms_web_announce: function(sentence) {
    var s = UTF8ToString(sentence);
    FormsWeb.afterFirstFrame(function() { FormsWebA11y.announce(s); });
  },
};

autoAddDeps(FormsWebAccessibility, '$FormsWebA11y');
mergeInto(LibraryManager.library, FormsWebAccessibility);
