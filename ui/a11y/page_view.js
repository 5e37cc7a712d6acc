// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of what a screen reader finds: one hidden element for each accessible object,
// made or updated from the tree the program sends, and two live regions. An element the pupil
// acts on passes the action back to the object it stands for.
addToLibrary({
  // Qt's elements that take the keyboard focus: each window's canvas, in Qt's shadow root, and
  // the text input Qt puts straight into the page's body.
  $qtKeyboardElements: function () {
    const elements = [...document.body.children].filter((e) => e instanceof HTMLInputElement);
    const qtScreen = document.getElementById('qt-shadow-container')?.shadowRoot;
    if (qtScreen) elements.push(...qtScreen.querySelectorAll('canvas.qt-window-content'));
    return elements;
  },
  power_product_page_view_update__deps: ['$UTF8ToString', '$qtKeyboardElements'],
  power_product_page_view_update: function (json) {
    const tree = JSON.parse(UTF8ToString(json));
    let view = document.getElementById('screen-reader-view');
    if (!view) {
      view = document.createElement('div');
      view.id = 'screen-reader-view';
      view.style.cssText = 'position:absolute;left:0;top:0;width:1px;height:1px;overflow:hidden;' +
                           'clip-path:inset(50%);white-space:nowrap';
      for (const [id, role] of [['screen-reader-status', 'status'], ['screen-reader-alert', 'alert']]) {
        const region = document.createElement('div');
        region.id = id;
        region.setAttribute('role', role);
        region.setAttribute('aria-live', role === 'alert' ? 'assertive' : 'polite');
        region.setAttribute('aria-atomic', 'true');
        view.appendChild(region);
      }
      document.body.appendChild(view);
      Module.pageViewElements = new Map();
    }
    const elements = Module.pageViewElements;
    const act = (node, action, text) => Module.powerProductPageAction(node.id, action, text ?? '');
    const make = (node) => {
      let element;
      switch (node.role) {
        case 'window':
        case 'dialog':
          element = document.createElement('div');
          element.setAttribute('role', node.role === 'dialog' ? 'alertdialog' : 'region');
          break;
        case 'button':
          element = document.createElement('button');
          element.addEventListener('click', () => act(node, 'press'));
          break;
        case 'textbox':
          element = document.createElement(node.multiline ? 'textarea' : 'input');
          element.addEventListener('input', () => act(node, 'text', element.value));
          break;
        case 'listbox':
          element = document.createElement('div');
          element.setAttribute('role', 'listbox');
          break;
        case 'option':
          element = document.createElement('div');
          element.setAttribute('role', 'option');
          element.addEventListener('click', () => act(node, 'select'));
          break;
        default:
          element = document.createElement('div');
      }
      element.dataset.accessibleId = node.id;
      return element;
    };
    const seen = new Set();
    const place = (node, parent, index) => {
      let element = elements.get(node.id);
      const isNew = !element;
      if (isNew) {
        element = make(node);
        elements.set(node.id, element);
      }
      seen.add(node.id);
      if (parent.children[index] !== element) parent.insertBefore(element, parent.children[index] ?? null);
      element.hidden = !!node.hidden;
      if (node.role === 'text' || node.role === 'button' || node.role === 'option') {
        if (element.textContent !== node.name) element.textContent = node.name;
      } else if (node.name) {
        element.setAttribute('aria-label', node.name);
      }
      if (node.role === 'textbox') {
        if (element.value !== node.value) element.value = node.value;
        element.readOnly = !!node.readonly;
      }
      if (node.role === 'option') {
        element.setAttribute('aria-selected', node.selected ? 'true' : 'false');
      }
      if (node.focused)
        element.setAttribute('aria-current', 'true');
      else
        element.removeAttribute('aria-current');
      (node.children ?? []).forEach((child, i) => place(child, element, i));
      while (element.children.length > (node.children ?? []).length && node.role !== 'textbox') {
        element.removeChild(element.lastElementChild);
      }
      if (isNew && node.role === 'dialog') {
        document.getElementById('screen-reader-alert').textContent =
            [node.name, ...(node.children ?? []).filter((c) => c.role === 'text').map((c) => c.name)]
                .join('. ');
      }
    };
    const windows = tree.filter((node) => !node.hidden);
    windows.forEach((node, i) => place(node, view, i + 2));
    while (view.children.length > windows.length + 2) view.removeChild(view.lastElementChild);
    for (const id of[...elements.keys()]) {
      if (!seen.has(id)) elements.delete(id);
    }
    // Qt's keyboard elements name the focused control's element (see the focus watch below).
    const current = view.querySelector('[aria-current=true]');
    for (const element of qtKeyboardElements()) element.ariaActiveDescendantElement = current;
  },
  // Qt keeps the keyboard focus on elements of its own, outside the view: a window's canvas,
  // which it hides from a screen reader with aria-hidden, and an unnamed text input for typed
  // text, which it does not hide. A browser exposes a focused element however hidden, so the
  // screen reader would land on a nameless picture or box, and meet the box beside the view's
  // own ones. Each of them is hidden but while it has the focus, and names the view's element
  // for the control the pupil is on as its active descendant (see the update), which is what
  // the screen reader then presents as focused. Called before Qt shows a window, so the first
  // focus is seen too.
  power_product_page_view_watch_focus__deps: ['$qtKeyboardElements'],
  power_product_page_view_watch_focus: function () {
    const watch = (type, show) => document.addEventListener(type, (event) => {
      const target = event.composedPath()[0];
      if (!qtKeyboardElements().includes(target)) return;
      if (show)
        target.removeAttribute('aria-hidden');
      else
        target.setAttribute('aria-hidden', 'true');
    }, true);
    watch('focusin', true);
    watch('focusout', false);
    for (const element of qtKeyboardElements()) {
      if (element !== document.activeElement) element.setAttribute('aria-hidden', 'true');
    }
  },
  // The window's first frame comes first: the frame after the one Qt paints it in is the one
  // that shows it, and only then is the page's side made, as its own task.
  power_product_page_view_after_first_frame: function () {
    requestAnimationFrame(() => requestAnimationFrame(() => {
      setTimeout(() => Module.powerProductPageViewStart(), 0);
    }));
  },
  power_product_page_view_announce__deps: ['$UTF8ToString'],
  power_product_page_view_announce: function (text) {
    const region = document.getElementById('screen-reader-status');
    if (!region) return;
    // Emptied first, so that the same words said twice are heard twice.
    region.textContent = '';
    const words = UTF8ToString(text);
    requestAnimationFrame(() => { region.textContent = words; });
  },
});
