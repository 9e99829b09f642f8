// The page's own script: it draws the window the core describes, listens to the user, and moves the
// bytes the core composes to and from the card's folder. It composes no byte of either file and holds
// no number of the design: the core gave the window's description when the page was built (the
// "design" element), and the core (TrovixCore, the C++ compiled to WebAssembly) gives the rest.
'use strict';

(async () => {
  const design = JSON.parse(document.getElementById('design').textContent);
  const [settingName, savedName] = design.fileNames;

  // The core is compiled once the window is on the screen, not before: compiling its script and its
  // WebAssembly would hold up drawing the window. It waits in the page as text ("core"), and runs when
  // put in a script of its own. Where the browser does not say when the window is shown, after the
  // first frame.
  let core = null;
  const coreReady = new Promise((resolve) => {
    const onScreen = () => setTimeout(resolve);
    const Observer = window.PerformanceObserver;
    if (Observer && (Observer.supportedEntryTypes || []).includes('paint')) {
      new Observer((list, paints) => {
        if (list.getEntriesByName('first-contentful-paint').length) {
          paints.disconnect();
          onScreen();
        }
      }).observe({ type: 'paint', buffered: true });
    } else {
      requestAnimationFrame(onScreen);
    }
  }).then(async () => {
    const script = document.createElement('script');
    script.textContent = document.getElementById('core').textContent;
    document.head.append(script);
    core = await TrovixCore();
  });
  const ask = (name, types = [], args = []) => JSON.parse(core.ccall(name, 'string', types, args));

  const windowElement = document.getElementById('window');
  const controls = {};
  const radios = [];

  // ---- Drawing the window the core describes ----
  const px = (n) => `${n}px`;
  windowElement.style.width = px(design.width);
  windowElement.style.height = px(design.height);
  windowElement.style.background = `rgb(${design.colour.join(',')})`;
  windowElement.style.fontFamily = `"${design.font}", "Microsoft Sans Serif", Arial, "Liberation Sans", sans-serif`;
  windowElement.style.fontSize = px(design.fontHeight);
  // A group box's frame starts half a line of the window's font down, where its (empty) caption would sit.
  windowElement.style.setProperty('--frame-top', px(design.fontHeight / 2));
  const setCaption = (caption) => {
    document.title = caption;
    document.getElementById('caption').textContent = caption;
  };
  setCaption(design.caption);

  const place = (element, control, parent) => {
    element.style.left = px(control.left - (parent ? parent.left : 0));
    element.style.top = px(control.top - (parent ? parent.top : 0));
    element.style.width = px(control.width);
    element.style.height = px(control.height);
    if (control.fontHeight) element.style.fontSize = px(control.fontHeight);
    element.id = control.name;
    element.classList.add('control', control.kind);
  };
  // Controls outside the tab order first, then the tab stops in their order, so that Tab follows it.
  const order = (control) => (control.tabOrder < 0 ? -1 : control.tabOrder);
  const windowControls = design.controls.filter((c) => !c.parent).sort((a, b) => order(a) - order(b));
  // The focus starts on the first tab stop, as in the programs; as it is there from the first frame,
  // nothing is laid out twice for it.
  const firstTabStop = windowControls.find((control) => control.tabOrder >= 0);

  for (const control of windowControls) {
    let element;
    switch (control.kind) {
      case 'label':
        element = document.createElement('span');
        element.textContent = control.text;
        break;
      case 'picture':
        element = document.createElement('div');
        element.setAttribute('role', 'img');
        element.setAttribute('aria-label', 'Two gears');
        element.innerHTML = document.getElementById('two-gears').innerHTML;
        element.firstElementChild.setAttribute('width', design.pictureSize);
        element.firstElementChild.setAttribute('height', design.pictureSize);
        break;
      case 'button':
        element = document.createElement('button');
        element.type = 'button';
        element.textContent = control.text;
        break;
      case 'edit':
        element = document.createElement('input');
        element.type = 'text';
        element.value = design.clockBeforeFirstTick;
        element.addEventListener('focus', () => element.select());
        break;
      case 'group':
        element = document.createElement('fieldset');
        element.setAttribute('role', 'radiogroup');
        for (const child of design.controls.filter((c) => c.parent === control.name).sort((a, b) => a.tabOrder - b.tabOrder)) {
          const label = document.createElement('label');
          place(label, child, control);
          const input = document.createElement('input');
          input.type = 'radio';
          input.name = control.name;
          input.dataset.setting = child.choice[0];
          input.dataset.value = child.choice[1];
          label.append(input, child.text);
          element.append(label);
          radios.push(input);
          controls[child.name] = input;
        }
        break;
    }
    place(element, control);
    if (control.label) element.setAttribute('aria-labelledby', control.label);
    element.autofocus = control === firstTabStop;
    windowElement.append(element);
    if (!controls[control.name]) controls[control.name] = element;
  }

  // ---- The choices, held by the radio buttons alone ----
  const check = ([setting, value]) => {
    const input = radios.find((r) => +r.dataset.setting === setting && +r.dataset.value === value);
    if (input) input.checked = true;
  };
  const checkedChoices = () =>
    [0, 1, 2].map((setting) => {
      const checked = radios.find((r) => +r.dataset.setting === setting && r.checked);
      return checked ? +checked.dataset.value : design.defaults[setting][1];
    });
  design.defaults.forEach(check);

  // Arrows move within a group, wrapping, as they do natively; with Shift, Ctrl or Alt held, nothing.
  // Tab goes round the window's tab stops, as in a dialog, rather than out to the browser.
  const tabStops = () => [...windowElement.querySelectorAll('button, input[type=text], input[type=radio]:checked')];
  windowElement.addEventListener('keydown', (event) => {
    if (event.target.type === 'radio' && event.key.startsWith('Arrow') && (event.shiftKey || event.ctrlKey || event.altKey || event.metaKey))
      event.preventDefault();
    if (event.key === 'Tab' && !event.ctrlKey && !event.altKey) {
      const stops = tabStops();
      const [first, last] = [stops[0], stops[stops.length - 1]];
      if (event.target === (event.shiftKey ? first : last)) {
        event.preventDefault();
        (event.shiftKey ? last : first).focus();
      }
    }
  });

  // ---- The error box ----
  const errorBox = document.getElementById('error-box');
  const showError = (text) =>
    new Promise((resolve) => {
      document.getElementById('error-text').textContent = text;
      errorBox.addEventListener('close', resolve, { once: true });
      errorBox.showModal();
      document.getElementById('error-ok').focus();
    });
  document.getElementById('error-ok').addEventListener('click', () => errorBox.close());

  // ---- The card's folder: remembered between visits where the browser lets the page keep it ----
  const store = (mode, work) =>
    new Promise((resolve) => {
      const opening = indexedDB.open('trovix-setup', 1);
      opening.onupgradeneeded = () => opening.result.createObjectStore('folders');
      opening.onerror = () => resolve(null);
      opening.onsuccess = () => {
        const request = work(opening.result.transaction('folders', mode).objectStore('folders'));
        request.onsuccess = () => resolve(request.result || null);
        request.onerror = () => resolve(null);
      };
    });
  const knownFolder = () => store('readonly', (folders) => folders.get('card'));
  const rememberFolder = (folder) => store('readwrite', (folders) => folders.put(folder, 'card'));
  const reason = (error) => error.message || error.name;

  // The saved choices of `folder`, restored by the core's rules, as the programs do at start. Returns
  // the text of the box to show, or nothing.
  const restoreFrom = async (folder) => {
    let bytes;
    try {
      const file = await (await folder.getFileHandle(savedName)).getFile();
      bytes = new Uint8Array(await file.slice(0, design.savedChoicesBytesExamined).arrayBuffer());
    } catch (error) {
      if (error.name === 'NotFoundError' || error.name === 'TypeMismatchError') return ''; // none: the defaults stand
      return ask('trovix_cannot_open_saved_choices');
    }
    const pointer = core._malloc(bytes.length || 1);
    core.HEAPU8.set(bytes, pointer);
    const restored = ask('trovix_restore', ['number', 'number'], [pointer, bytes.length]);
    core._free(pointer);
    restored.applied.forEach(check);
    if (!restored.error) setCaption(design.captionAfterRestore);
    return restored.error;
  };

  // ---- Writing the card, or offering the files as downloads ----
  const status = document.getElementById('status');
  let clockTimer = 0;
  const finish = (text) => {
    clearInterval(clockTimer);
    windowElement.hidden = true;
    status.textContent = text;
    status.hidden = false;
    status.focus();
  };

  // Both files, setting.txt first, each replacing the old one whole: the browser writes each to a
  // file of its own beside it and puts it in place when it is closed. Both are written before either
  // is put in place; what goes wrong before that changes nothing.
  const writeToFolder = async (folder, files) => {
    const names = [settingName, savedName];
    const texts = [files.setting, files.saved];
    const created = [];
    const writers = [];
    let step = 0; // 0: preparing; 1: setting.txt is in place
    let failing = 0;
    try {
      for (let i = 0; i < 2; ++i) {
        failing = i;
        let handle;
        try {
          handle = await folder.getFileHandle(names[i]);
        } catch (error) {
          if (error.name !== 'NotFoundError') throw error;
          handle = await folder.getFileHandle(names[i], { create: true });
          created.push(names[i]);
        }
        const writer = await handle.createWritable();
        writers.push(writer);
        await writer.write(new TextEncoder().encode(texts[i]));
      }
      failing = 0;
      await writers[0].close();
      step = 1;
      failing = 1;
      await writers[1].close();
      return null;
    } catch (error) {
      for (const writer of writers.slice(step)) await writer.abort().catch(() => {});
      if (step === 0) for (const name of created) await folder.removeEntry(name).catch(() => {});
      const create = step === 0 && writers.length === failing ? 1 : 0;
      return ask('trovix_write_error', ['number', 'number', 'string', 'number'], [create, failing, reason(error), step]);
    }
  };

  const download = (files) => {
    for (const [name, text] of [[settingName, files.setting], [savedName, files.saved]]) {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([new TextEncoder().encode(text)], { type: 'application/octet-stream' }));
      link.download = name;
      document.body.append(link);
      link.click();
      link.remove();
    }
    finish(`Your browser cannot write to the card itself, so it has saved ${settingName} and ${savedName} as ` +
           `downloads. Put ${settingName} in the top folder of the card, and ${savedName} beside it so that ` +
           'your choices come back next time.');
  };

  // A click before the core is ready waits for it.
  const command = async (flavour) => {
    await coreReady;
    if (flavour === 1) design.defaults.forEach(check);
    const files = ask('trovix_files', ['number', 'number', 'number', 'number'], [...checkedChoices(), flavour]);
    if (!window.showDirectoryPicker) return download(files);
    let folder = await knownFolder();
    try {
      if (folder && (await folder.requestPermission({ mode: 'readwrite' })) !== 'granted') folder = null;
    } catch (error) {
      folder = null;
    }
    if (!folder) {
      try {
        folder = await window.showDirectoryPicker({ id: 'trovix-card', mode: 'readwrite' });
      } catch (error) {
        await showError(ask('trovix_write_error', ['number', 'number', 'string', 'number'], [1, 0, reason(error), 0]));
        return;
      }
      await rememberFolder(folder);
    }
    const error = await writeToFolder(folder, files);
    if (error) return showError(error);
    finish(`${settingName} and ${savedName} are written in the folder ${folder.name}. You can take the card out ` +
           'and put it into the recorder.');
  };

  controls.Button1.addEventListener('click', () => command(0));
  controls.Button3.addEventListener('click', () => command(1));
  controls.Button2.addEventListener('click', () => finish('Nothing was written. You can close this page.'));

  // A folder dropped on the window is the card's: its saved choices come back.
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', async (event) => {
    event.preventDefault();
    const item = [...event.dataTransfer.items].find((i) => i.kind === 'file');
    const handle = item && item.getAsFileSystemHandle ? await item.getAsFileSystemHandle() : null;
    if (handle && handle.kind === 'directory') {
      await coreReady;
      await rememberFolder(handle);
      const error = await restoreFrom(handle);
      if (error) await showError(error);
    }
  });

  // ---- The core: the error boxes' title, the clock, and the choices of an earlier visit ----
  await coreReady;
  document.getElementById('error-title').textContent =
    ask('trovix_title', ['string'], [decodeURIComponent(location.pathname.split('/').pop() || 'index.html')]);

  // The clock, once a second.
  const edit = controls.Edit1;
  const tick = () => {
    const text = ask('trovix_clock');
    if (edit.value !== text) edit.value = text;
  };
  // A command may already have ended the window (Exit, before the core was ready).
  if (windowElement.hidden) return;
  clockTimer = setInterval(tick, design.clockIntervalMs);

  // The folder of an earlier visit, where the browser still lets the page use it. Its box, if any,
  // comes over the window; when it is closed, the focus is back on Button1.
  const earlier = window.showDirectoryPicker ? await knownFolder() : null;
  let error = '';
  if (earlier && (await earlier.queryPermission({ mode: 'readwrite' }).catch(() => 'denied')) === 'granted')
    error = await restoreFrom(earlier);
  document.body.dataset.ready = 'true';
  if (error) await showError(error);
})();
