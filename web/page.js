// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own behaviour, there from its first frame: the lists as list boxes, the boxes
// left showing their values from the start, a held key's guard, the chosen base's readable
// colours, the message box and the live region. The module (power-product.js and .wasm, fetched beside this) holds what the window
// decides, the buttons, the overflow, the clearing and what is announced, and reaches the
// controls through powerProductPage below.
'use strict';
(() => {
  const byId = (id) => document.getElementById(id);

  // --- the list boxes --------------------------------------------------------------------------
  const options = (list) => [...list.querySelectorAll('[role=option]')];
  const listIndex = (list) =>
    options(list).findIndex((option) => option.getAttribute('aria-selected') === 'true');

  // The chosen base in sight, without scrolling the page.
  const reveal = (list, option) => {
    const top = option.offsetTop;
    const bottom = top + option.offsetHeight;
    if (top < list.scrollTop) list.scrollTop = top;
    else if (bottom > list.scrollTop + list.clientHeight) list.scrollTop = bottom - list.clientHeight;
  };

  const choose = (list, index) => {
    const all = options(list);
    all.forEach((option, i) => option.setAttribute('aria-selected', String(i === index)));
    const chosen = all[index];
    if (chosen) {
      list.setAttribute('aria-activedescendant', chosen.id);
      reveal(list, chosen);
    } else {
      list.removeAttribute('aria-activedescendant');
    }
  };

  // Typing a base's first digits chooses it, as in the desktop's list.
  let typed = '';
  let typedAt = 0;
  const chooseByTyping = (list, character) => {
    const now = performance.now();
    typed = now - typedAt < 1000 ? typed + character : character;
    typedAt = now;
    const all = options(list);
    const from = listIndex(list);
    for (let step = typed.length > 1 ? 0 : 1; step <= all.length; ++step) {
      const index = (from + step + all.length) % all.length;
      if (all[index].textContent.startsWith(typed)) {
        choose(list, index);
        return;
      }
    }
  };

  const onListKey = (event) => {
    const list = event.currentTarget;
    const all = options(list);
    const last = all.length - 1;
    const index = listIndex(list);
    const rows = Math.max(1, Math.floor(list.clientHeight / (all[0]?.offsetHeight || 1)) - 1);
    const next = {
      ArrowDown: Math.min(last, index + 1),
      ArrowUp: Math.max(0, index - 1),
      Home: 0,
      End: last,
      PageDown: Math.min(last, index + rows),
      PageUp: Math.max(0, index - rows),
    }[event.key];
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    if (next !== undefined) {
      event.preventDefault();
      choose(list, next);
    } else if (event.key.length === 1 && event.key !== ' ') {
      chooseByTyping(list, event.key);
    }
  };

  for (const list of document.querySelectorAll('[role=listbox]')) {
    list.addEventListener('keydown', onListKey);
    // A tap or a click chooses; a swipe only scrolls, and gives no click.
    list.addEventListener('click', (event) => {
      const option = event.target.closest('[role=option]');
      if (option) choose(list, options(list).indexOf(option));
    });
  }

  // The chosen base is drawn in the system's selection colours, as the desktop's lists are, and
  // made readable as the desktop makes them where the browser's pair falls short: its text
  // black or white, whichever reads better, and its background moved away from the list's until
  // the row stands out (WCAG's 4.5:1 for text, 3:1 for a state). Under forced colours the
  // system's pair stands as it is: that palette is the pupil's own.
  const channels = (css) => css.match(/[\d.]+/g).slice(0, 3).map(Number);
  const luminance = (rgb) =>
    rgb
      .map((v) => v / 255)
      .map((v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4))
      .reduce((sum, v, i) => sum + v * [0.2126, 0.7152, 0.0722][i], 0);
  const contrast = (a, b) => {
    const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (high + 0.05) / (low + 0.05);
  };
  const readableChoice = () => {
    const root = document.documentElement.style;
    root.removeProperty('--chosen-back');
    root.removeProperty('--chosen-text');
    if (matchMedia('(forced-colors: active)').matches) return;
    const probe = document.createElement('div');
    probe.style.cssText = 'background: Highlight; color: HighlightText; border-color: Field';
    document.body.append(probe);
    const style = getComputedStyle(probe);
    let back = channels(style.backgroundColor);
    let text = channels(style.color);
    const field = channels(style.borderColor);
    probe.remove();
    if (contrast(text, back) >= 4.5 && contrast(back, field) >= 3) return;
    const towards = luminance(field) > 0.18 ? 0 : 255;
    for (let step = 0; step < 40 && contrast(back, field) < 3; ++step) {
      back = back.map((v) => v + (towards - v) * 0.1);
    }
    if (contrast(text, back) < 4.5) {
      text = contrast([0, 0, 0], back) > contrast([255, 255, 255], back) ? [0, 0, 0] : [255, 255, 255];
    }
    root.setProperty('--chosen-back', `rgb(${back.map(Math.round).join(' ')})`);
    root.setProperty('--chosen-text', `rgb(${text.join(' ')})`);
  };
  readableChoice();
  for (const query of ['(prefers-color-scheme: dark)', '(forced-colors: active)', '(prefers-contrast: more)']) {
    matchMedia(query).addEventListener('change', readableChoice);
  }

  // --- the text boxes --------------------------------------------------------------------------
  // As on the desktop, a box the keyboard enters has its text selected, so that typing replaces
  // it, and a click puts the caret where it lands: every browser does both itself. A box left
  // shows its text from the start, and keeps no selection, which a browser would otherwise drop
  // only as the next box takes one, for a screen reader to speak as news there.
  for (const box of document.querySelectorAll('input.box')) {
    box.addEventListener('blur', () => box.setSelectionRange(0, 0));
  }

  // --- a held key ------------------------------------------------------------------------------
  // A key held down repeats; a button takes only a fresh press of Return, as on the desktop, so
  // that a held Return neither presses a button again nor dismisses the message box it brought up.
  document.addEventListener(
    'keydown',
    (event) => {
      if (event.repeat && event.key === 'Enter') event.preventDefault();
    },
    true,
  );

  // --- the error's message box -----------------------------------------------------------------
  // Modal by its own means, as the desktop's is: the window behind it is made inert. Shown as a
  // browser's modal dialog, its dismissal took the keyboard back to "Изчисли" unheard by Orca 43.
  // The window is made inert only once the keyboard is in the box, as Orca 43 moves its idea of
  // the focus into the box as the window leaves the tree, and then takes the focus's arrival for
  // no news and reads neither the box nor its text. The text describes the button that takes
  // the focus: Firefox's screen reader reads no box the focus comes into.
  const report = byId('report');
  const reportButton = byId('report-button');
  const behindReport = [byId('MainForm'), byId('note')];
  const showErrorMessage = (text) => {
    byId('report-text').textContent = text;
    if (!report.open) report.show();
    reportButton.focus();
    requestAnimationFrame(() => {
      if (report.open) for (const element of behindReport) element.inert = true;
    });
  };
  // Dismissed by its button or by Escape: the window takes input again, and the browser gives
  // the keyboard back where it was.
  const dismissErrorMessage = () => {
    if (!report.open) return;
    for (const element of behindReport) element.inert = false;
    if (module) module._power_product_error_message_dismissed();
    report.close();
  };
  reportButton.addEventListener('click', dismissErrorMessage);
  report.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      dismissErrorMessage();
    }
  });
  // A click on its text or frame, or on the window behind it, leaves the keyboard on its
  // button.
  document.addEventListener(
    'mousedown',
    (event) => {
      if (report.open && event.target !== reportButton) event.preventDefault();
    },
    true,
  );

  // --- the live region -------------------------------------------------------------------------
  // Emptied first, and filled a moment later, so that the same equation twice is heard twice.
  // Orca 43 takes a text put in a live region that is the same as the last one for a duplicate
  // and says nothing, however long ago the last one came: every other announcement ends in a
  // no-break space, which speech leaves out.
  const announcement = byId('announcement');
  let announcing = 0;
  let marked = false;
  const announce = (text) => {
    announcement.textContent = '';
    clearTimeout(announcing);
    marked = !marked;
    announcing = setTimeout(() => (announcement.textContent = text + (marked ? '' : '\u00a0')), 150);
  };

  window.powerProductPage = {
    text: (id) => byId(id).value,
    setText: (id, text) => (byId(id).value = text),
    setLocked: (id, locked) => (byId(id).readOnly = locked),
    listIndex: (id) => listIndex(byId(id)),
    setListIndex: (id, index) => choose(byId(id), index),
    showErrorMessage,
    announce,
  };

  // --- the buttons and the module --------------------------------------------------------------
  let module = null;
  // A button pressed before the module has arrived is clicked once it has.
  let pending = null;
  for (const button of document.querySelectorAll('button[id^=Command1_]')) {
    const index = Number(button.id.slice('Command1_'.length));
    button.addEventListener('click', () => {
      if (module) module._power_product_click(index);
      else pending = index;
    });
  }

  const note = (text) => {
    const element = byId('note');
    element.textContent = text;
    element.hidden = false;
  };

  // Keeps the exercise for use without a network, from what the page has loaded: the worker
  // takes the page and its module itself, and is told what else the page has loaded.
  const keepForOffline = () => {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(() => {});
    navigator.serviceWorker.ready.then((registration) =>
      registration.active?.postMessage({
        loaded: performance.getEntriesByType('resource').map((entry) => entry.name),
      }),
    );
  };

  if (typeof WebAssembly !== 'object') {
    note('Този браузър не може да изчислява упражнението: обновете го или опитайте с друг.');
  } else {
    // The module's file is asked for now, beside its script, rather than once the script runs.
    const wasm = fetch('power-product.wasm');
    window.Module = {
      instantiateWasm: (imports, done) => {
        wasm
          .then((response) =>
            WebAssembly.instantiateStreaming(response.clone(), imports).catch(() =>
              // A server that gives the module another type than application/wasm.
              response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports)),
            ),
          )
          .then((result) => done(result.instance))
          .catch(() =>
            note('Упражнението не можа да се зареди: презаредете страницата или обновете браузъра.'),
          );
        return {};
      },
      onRuntimeInitialized: () => {
        module = window.Module;
        if (pending !== null) module._power_product_click(pending);
        pending = null;
        keepForOffline();
      },
    };
    // The module's script is fetched now too, and started once the page has loaded: a script
    // element would hold the page's load back until the module had arrived, and a screen
    // reader says "loading" meanwhile.
    const code = fetch('power-product.js').then((response) => response.blob());
    const start = () =>
      code.then((blob) => {
        const script = document.createElement('script');
        script.src = URL.createObjectURL(blob);
        document.body.append(script);
      });
    if (document.readyState === 'complete') start();
    else addEventListener('load', start, { once: true });
  }

  // The window opens with the keyboard in the assignment, once the page has loaded, so that a
  // screen reader takes it for the page's first focus, not for news while the page loads.
  const openingFocus = () =>
    byId('MainForm').querySelector('[data-opening-focus]')?.focus({ preventScroll: true });
  if (document.readyState === 'complete') openingFocus();
  else addEventListener('load', openingFocus, { once: true });
})();
