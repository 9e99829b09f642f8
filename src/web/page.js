// The page's own script: it listens to the window the core drew, and moves the bytes the core composes to
// and from the card's folder. It composes no byte of either file and holds no number of the design: the
// core gave the window's markup and description when the page was built (the "window" and "design"
// elements), and the core (TrovixCore, the C++ compiled to WebAssembly) gives the rest.
'use strict';

(async () => {
  const design = JSON.parse(document.getElementById('design').textContent);
  const [settingName, savedName] = design.fileNames;

  // The core is compiled once the window is on the screen, not before: compiling its script and its
  // WebAssembly would hold up drawing the window. It waits in the page as text ("core"), and runs when
  // put in a script of its own. Where the browser does not say when the window is shown, after the
  // first frame.
  let core = null;
  // Until the core runs, the buttons say they do nothing (aria-disabled); a press is kept for it. Where it
  // has not started within a few seconds (the style's), or failed, the notice at the top says so, and the
  // buttons are turned off; should it start after all, it takes their place.
  const notStarted = document.getElementById('not-started');
  const buttons = [...document.querySelectorAll('#window button')];
  const cannotStart = () => {
    if (core) return;
    notStarted.classList.add('now');
    for (const button of buttons) button.disabled = true;
  };
  notStarted.addEventListener('animationend', cannotStart);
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
    // A page cut short, or a policy of its host that forbids WebAssembly: no core.
    if (typeof TrovixCore !== 'function') throw new Error('the core is not in the page');
    core = await TrovixCore();
    notStarted.remove();
    for (const button of buttons) {
      button.removeAttribute('aria-disabled');
      button.disabled = false;
    }
    // The window may have ended before the core was there (Exit): presses waiting for it are then none.
    if (ended) ask('trovix_window_closes');
    document.body.dataset.core = 'ready';
  });
  coreReady.catch((error) => {
    console.error(`Trovix Setup could not start: ${error && error.message}`);
    cannotStart();
  });
  const ask = (name, types = [], args = []) => JSON.parse(core.ccall(name, 'string', types, args));

  // The window is in the page already, drawn by the browser as it read it (the core printed its markup
  // when the page was built); here it is only found again.
  const windowElement = document.getElementById('window');
  const radios = [...windowElement.querySelectorAll('input[type=radio]')];
  const controls = {};
  for (const control of design.controls) {
    const element = document.getElementById(control.name);
    controls[control.name] = control.kind === 'radio' ? element.querySelector('input') : element;
  }
  controls.Edit1.addEventListener('focus', () => controls.Edit1.select());
  const setCaption = (caption) => {
    document.title = caption;
    document.getElementById('caption').textContent = caption;
  };
  setCaption(design.caption);

  // ---- The choices, held by the radio buttons alone ----
  const check = ([setting, value]) => {
    const input = radios.find((r) => +r.dataset.setting === setting && +r.dataset.value === value);
    if (input) input.checked = true;
  };
  const checkedChoices = () =>
    design.defaults.map(([setting]) => {
      const checked = radios.find((r) => +r.dataset.setting === setting && r.checked);
      return checked ? +checked.dataset.value : design.defaults[setting][1];
    });

  // Arrows move the choice within a group, wrapping at either end, as in the programs: the page's own,
  // as not every browser wraps (WebKit stops at the ends). With Shift, Ctrl or Alt held, nothing.
  // Tab goes round the window's tab stops, as in a dialog, rather than out to the browser; a control
  // the page shows beside the window (opening the card's Save Config.txt) is the round's last stop.
  // The window's controls stand in the page in reading order; Tab goes in the designed tab order, a
  // group box by its checked choice.
  const tabOrdered = design.controls.filter((c) => !c.parent && c.tabOrder >= 0).sort((a, b) => a.tabOrder - b.tabOrder)
    .map((c) => document.getElementById(c.name));
  const tabStops = () =>
    tabOrdered.flatMap((e) => (e.matches('fieldset') ? [...e.querySelectorAll('input[type=radio]:checked')] : [e]));
  const besideTheWindow = () => [...document.querySelectorAll('#open-saved:not([hidden]) input')];
  const arrowSteps = { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1 };
  windowElement.addEventListener('keydown', (event) => {
    if (event.target.type === 'radio' && event.key in arrowSteps) {
      event.preventDefault();
      if (event.shiftKey || event.ctrlKey || event.altKey || event.metaKey) return;
      const group = radios.filter((r) => r.name === event.target.name);
      const next = group[(group.indexOf(event.target) + arrowSteps[event.key] + group.length) % group.length];
      next.checked = true;
      next.focus();
    }
  });
  document.addEventListener('keydown', (event) => {
    // Shift+Tab's key is 'Unidentified' in WebKitGTK as its WebDriver sends it; its code is Tab.
    if ((event.key !== 'Tab' && event.code !== 'Tab') || event.ctrlKey || event.altKey) return;
    const stops = [...tabStops(), ...besideTheWindow()];
    const here = stops.indexOf(event.target);
    if (here >= 0) {
      event.preventDefault();
      stops[(here + (event.shiftKey ? -1 : 1) + stops.length) % stops.length].focus();
    }
  });
  // The first tab stop has the focus from the start, as in the programs, without scrolling a narrow
  // screen down to it.
  tabStops()[0].focus({ preventScroll: true });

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
  // Each page remembers its own folder: every page opened from a file shares the browser's storage, and
  // the page on one card must never write to another card.
  const thisPage = location.href.replace(/[?#].*$/, '');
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
  const knownFolder = () => store('readonly', (folders) => folders.get(thisPage));
  const rememberFolder = (folder) => store('readwrite', (folders) => folders.put(folder, thisPage));
  const forgetFolder = () => store('readwrite', (folders) => folders.delete(thisPage));

  // ---- The choices of the last download, kept where no folder can be read ----
  // Where the files come as downloads, the page cannot read the card at the next visit: the Save
  // Config.txt it offered is kept in the browser's storage for this page (nothing leaves the device), and
  // read at the next visit as a start reads the card's. The page's folder and its index.html are one page.
  const keptChoicesKey = `trovix-setup: ${savedName} of ${thisPage.replace(/index\.html$/, '')}`;
  const keepChoices = (text) => {
    try {
      localStorage.setItem(keptChoicesKey, String.fromCharCode(...new TextEncoder().encode(text)));
    } catch {
      // No storage here (a private window): the next visit starts from the defaults, as a card without it.
    }
  };
  const keptChoices = () => {
    let kept = null;
    try {
      kept = localStorage.getItem(keptChoicesKey);
    } catch {
      return null;
    }
    return kept === null ? null : Uint8Array.from(kept, (c) => c.charCodeAt(0) & 0xff).slice(0, design.savedChoicesBytesExamined);
  };

  // One writer at a time for all the page's tabs, as the programs hold their writes apart.
  const underWritingLock = (options, work) =>
    navigator.locks ? navigator.locks.request('trovix-setup: writing', options, (lock) => work(lock !== null)) : work(true);

  // The first bytes of a file of `folder`, as many as the programs read; null when there is none.
  const firstBytesOf = async (folder, name) => {
    try {
      const file = await (await folder.getFileHandle(name)).getFile();
      return new Uint8Array(await file.slice(0, design.savedChoicesBytesExamined).arrayBuffer());
    } catch (error) {
      if (error.name === 'NotFoundError' || error.name === 'TypeMismatchError') return null;
      throw error;
    }
  };
  // Asks the core about the bytes given, each copied into its memory for the call (or, for a text the
  // page has not, one of these), followed by `numbers`.
  const { none: NO_FILE, unreadable: UNREADABLE, notToCompare: NOT_NOW } = design.fileCodes;
  const askAbout = (name, texts, numbers = []) => {
    const pointers = texts.map((bytes) => {
      if (!(bytes instanceof Uint8Array)) return 0;
      const pointer = core._malloc(bytes.length || 1);
      core.HEAPU8.set(bytes, pointer);
      return pointer;
    });
    const args = texts.flatMap((bytes, i) => [pointers[i], bytes instanceof Uint8Array ? bytes.length : bytes ?? NO_FILE])
      .concat(numbers);
    const answer = ask(name, args.map(() => 'number'), args);
    pointers.forEach((pointer) => pointer && core._free(pointer));
    return answer;
  };
  // Shows what the core says the window shows: its choices, and its caption where it gives one.
  const showWindow = (shown) => {
    shown.checked.forEach(check);
    if (shown.caption) setCaption(shown.caption);
  };

  // The folder whose saved choices the window shows at this visit: only into it may a command write
  // without showing them first.
  let shownFolder = null;
  const isShown = async (folder) => !!shownFolder && (await shownFolder.isSameEntry(folder));

  // The folder read as the programs read theirs at start, the window then showing it (unless another tab
  // is writing its pair, which is then not compared): whether it has a Save Config.txt, and the box to
  // show, or none.
  const restoreFrom = (folder) =>
    underWritingLock({ ifAvailable: true }, async (alone) => {
      shownFolder = folder;
      const saved = await firstBytesOf(folder, savedName).catch(() => UNREADABLE);
      const setting = alone ? await firstBytesOf(folder, settingName).catch(() => null) : NOT_NOW;
      const shown = askAbout('trovix_show_folder', [saved, setting]);
      showWindow(shown);
      return shown;
    });

  // ---- Writing the card, or offering the files as downloads ----
  const status = document.getElementById('status');
  const notice = document.getElementById('notice');
  const backToWindow = document.getElementById('back-to-window');
  let clockTimer = 0;
  let ended = false; // the window is gone from the page: by Exit, or once both files are written
  const finish = (text) => {
    ended = true;
    if (core) ask('trovix_window_closes');
    clearTimeout(clockTimer);
    delete document.body.dataset.clock;
    windowElement.hidden = true;
    document.getElementById('open-saved').hidden = true;
    notice.hidden = true;
    status.textContent = text;
    status.hidden = false;
    backToWindow.hidden = false;
    status.focus();
  };

  // The core's steps of a write of both files (its plan), run over the card's folder, each result told
  // to the core, until it says that the write is done and how it went: {written, stamp} or {box}, or
  // {shown} where it first shows what the folder holds. The order of the files, what is undone after a
  // failure and the words are the core's; here is only how the browser does each step. An existing file
  // is replaced through the browser's own file beside it, put in its place when it is closed; a file new
  // to the folder is written whole under a temporary name (the programs' rule, so that whatever a page
  // that dies leaves is a leftover to them) and then takes its name. So a tab closed or crashed on the way
  // leaves the old files, or none, and never an empty or partial one under either name. Where the browser
  // cannot give a file a new name, a new file is created under its own name first, and removed again
  // where the write is undone.
  const canRename = typeof FileSystemFileHandle !== 'undefined' && 'move' in FileSystemFileHandle.prototype;
  const writeToFolder = async (folder, first) => {
    const prepared = {}; // by name: the file's writer, not yet closed; or its complete temporary file
    const discard = async (name) => {
      const entry = prepared[name] || {};
      if (entry.writer) await entry.writer.abort().catch(() => {});
      if (entry.temporary) await folder.removeEntry(entry.temporaryName).catch(() => {});
      if (entry.created) await folder.removeEntry(name).catch(() => {});
      delete prepared[name];
    };
    const steps = {
      // What an earlier write of either file left (of this page, or of a program, by the programs' rule)
      // is nobody's while the lock is held.
      clear: async () => {
        const files = [];
        for await (const [name, handle] of folder.entries()) if (handle.kind === 'file') files.push(name);
        const there = [settingName, savedName].map((name) => (files.includes(name) ? 1 : 0));
        const leftovers = files.filter((name) => ask('trovix_is_leftover', ['string', 'number', 'number'], [name, ...there]));
        for (const name of leftovers) await folder.removeEntry(name).catch(() => {});
      },
      prepare: async ({ name, bytes, size }, entry) => {
        const data = core.HEAPU8.slice(bytes, bytes + size);
        prepared[name] = entry;
        try {
          let handle = await folder.getFileHandle(name).catch((error) => {
            if (error.name !== 'NotFoundError') throw error;
            return null;
          });
          if (!handle && canRename) {
            entry.temporaryName = ask('trovix_temporary_name', ['string', 'number'],
                                      [name, crypto.getRandomValues(new Uint32Array(1))[0]]).name;
            entry.temporary = await folder.getFileHandle(entry.temporaryName, { create: true });
            entry.writer = await entry.temporary.createWritable();
            entry.opened = true;
            await entry.writer.write(data);
            await entry.writer.close();
            entry.writer = null;
            return;
          }
          if (!handle) {
            handle = await folder.getFileHandle(name, { create: true });
            entry.created = true;
          }
          entry.writer = await handle.createWritable();
          entry.opened = true;
          await entry.writer.write(data);
        } catch (error) {
          // A file that could not be made ready is not left half-made.
          await discard(name);
          throw error;
        }
      },
      put: async ({ name }) => {
        const entry = prepared[name];
        await (entry.temporary ? entry.temporary.move(name) : entry.writer.close());
        delete prepared[name];
      },
      discard: ({ name }) => discard(name),
    };
    const walk = async (step) => {
      while (step.step !== 'done') {
        if (step.step === 'lock') {
          return underWritingLock({}, () => walk(ask('trovix_write_reports', ['number', 'string', 'string', 'number'],
                                                     [0, '', '', 0])));
        }
        if (step.step === 'read') {
          const saved = await firstBytesOf(folder, savedName).catch(() => UNREADABLE);
          const setting = await firstBytesOf(folder, settingName).catch(() => null);
          const answer = askAbout('trovix_write_read', [saved, setting]);
          if (answer.step === 'done') {
            showWindow(answer.shown);
            return answer;
          }
          showWindow(answer);
          step = answer.next;
          continue;
        }
        const entry = {};
        let failure = null;
        try {
          await steps[step.step](step, entry);
        } catch (error) {
          failure = error;
        }
        step = ask('trovix_write_reports', ['number', 'string', 'string', 'number'],
                   [failure ? 1 : 0, (failure && failure.name) || '', (failure && failure.message) || '', entry.opened ? 1 : 0]);
      }
      return step;
    };
    return walk(first);
  };

  // Where the browser cannot write a folder: each file is offered as a download by a press of its own,
  // as browsers keep only the last of two downloads started at once (WebKit), or ask first whether the
  // page may download several files (Chromium). The command's press offers setting.txt, which the
  // recorder needs; a button then offers Save Config.txt, of the same command.
  const offerDownload = (name, text) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([new TextEncoder().encode(text)], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
  };
  const savedOffer = document.getElementById('saved-choices-offer');
  const saveSavedChoices = document.getElementById('save-saved-choices');
  const saveSettingAgain = document.getElementById('save-setting-again');
  saveSavedChoices.textContent = `Download ${savedName}`;
  saveSettingAgain.textContent = `Download ${settingName} again`;
  // What to do with setting.txt, and soon: the recorder takes its clock from it as it was at the press.
  const takeItToTheRecorder = (stamp) =>
    `put the card into the recorder soon: it sets its clock to the time in ${settingName}, ${stamp}.`;
  const download = (files) => {
    offerDownload(settingName, files.setting);
    keepChoices(files.saved);
    finish(`Your browser was asked to save ${settingName}. Put it into the top folder of the card, named exactly ` +
           `${settingName} (your browser may have named it ${settingName.replace('.', ' (1).')} or the like), and ` +
           takeItToTheRecorder(files.stamp));
    document.getElementById('saved-choices-text').textContent =
      `${savedName} keeps these choices for the next set-up from the card. Save it too, beside ${settingName}:`;
    saveSavedChoices.onclick = () => {
      offerDownload(savedName, files.saved);
      document.getElementById('saved-choices-text').textContent =
        `Your browser was asked to save ${savedName} too: put it beside ${settingName} on the card, named ` +
        `exactly ${savedName}.`;
    };
    // A download cancelled, or lost: the same files once more, or new ones with a new time.
    saveSettingAgain.onclick = () => offerDownload(settingName, files.setting);
    savedOffer.hidden = false;
  };
  // Back to the window, for a new press (and a new time): after downloads as it was left; after Exit
  // (in an installed app there is no reload), as a start shows it.
  let exited = false;
  backToWindow.addEventListener('click', async () => {
    await coreReady;
    savedOffer.hidden = true;
    status.hidden = true;
    backToWindow.hidden = true;
    windowElement.hidden = false;
    openSaved.hidden = !!window.showDirectoryPicker;
    ended = false;
    ask('trovix_window_reopens');
    clockTick(true);
    document.body.dataset.clock = 'running';
    tabStops()[0].focus({ preventScroll: true });
    if (exited) {
      exited = false;
      const box = await readAtStart(true);
      if (box) await showError(box);
    }
    document.body.dataset.reopened = String(+(document.body.dataset.reopened || 0) + 1);
  });

  // Whether the folder is still there: a card taken out, or a folder removed, is not.
  const stillThere = async (folder) => {
    try {
      await folder.keys().next();
      return true;
    } catch (error) {
      return error.name !== 'NotFoundError';
    }
  };

  // Says, over the window, that nothing was written and why: a cancelled picker, a refused permission.
  const nothingWritten = (text) => {
    notice.textContent = text;
    notice.hidden = false;
  };

  // The card's folder for a command: this page's own from an earlier command or visit, where the browser
  // lets the page write to it and it is still there; otherwise the one the user picks now. Null when
  // there is none: the user cancelled or refused, which is said, or its box was shown.
  const cardFolder = async () => {
    let folder = await knownFolder();
    if (folder) {
      const permission = await folder.requestPermission({ mode: 'readwrite' }).catch(() => 'not asked');
      if (permission === 'denied' || permission === 'prompt') {
        // The user said no, or closed the question: no other folder is asked for now, and this one is
        // forgotten, so that the next press asks which folder is the card's.
        await forgetFolder();
        nothingWritten(`Nothing was written: the browser was not allowed to write to the folder ${folder.name}. ` +
                       "Press the button again to pick the card's folder.");
        return null;
      }
      if (permission !== 'granted') folder = null;
    }
    if (folder && !(await stillThere(folder))) {
      await forgetFolder();
      folder = null;
    }
    if (folder) return folder;
    try {
      folder = await window.showDirectoryPicker({ id: 'trovix-card', mode: 'readwrite' });
    } catch (error) {
      if (error.name === 'AbortError')
        nothingWritten("Nothing was written: no folder was picked. Press the button again to pick the card's folder.");
      else
        await showError(ask('trovix_picker_error', ['string', 'string'], [error.name || '', error.message || '']));
      return null;
    }
    await rememberFolder(folder);
    return folder;
  };

  // One command at a time, as the core allows them: a second press while one is under way, or once the
  // window is closing, does nothing. A press before the core is ready waits for it.
  const command = async (flavour) => {
    await coreReady;
    if (!ask('trovix_command_begins')) return;
    try {
      await carryOut(flavour);
    } finally {
      ask('trovix_command_ends');
      document.body.dataset.commandsDone = String(+(document.body.dataset.commandsDone || 0) + 1);
    }
  };
  // Whether the command writes, or first shows what the folder holds, the core decides, from the folder
  // as it is read under the writing lock. The window may close while the browser keeps the command
  // waiting (Exit while the folder is picked): then it does nothing more.
  const carryOut = async (flavour) => {
    if (!window.showDirectoryPicker) {
      const files = ask('trovix_files', ['number', 'number', 'number', 'number'], [...checkedChoices(), flavour]);
      showWindow(files);
      return download(files);
    }
    const folder = await cardFolder();
    if (!folder || ask('trovix_window_closing')) return;
    const shownHere = await isShown(folder);
    notice.hidden = true;
    const outcome = await writeToFolder(folder, ask('trovix_write_begins', ['number', 'number', 'number', 'number', 'number'],
                                                    [shownHere ? 1 : 0, ...checkedChoices(), flavour]));
    if (outcome.shown) {
      shownFolder = folder;
      // A card picked now that holds other saved choices than the window shows: they are shown first.
      if (!shownHere)
        nothingWritten(`These are the choices saved in the folder ${folder.name}. Check them, and press the button ` +
                       'again to write.');
      if (outcome.shown.box) await showError(outcome.shown.box);
      return;
    }
    if (outcome.box) return showError(outcome.box);
    finish(`${settingName} and ${savedName} are written in the folder ${folder.name}. Take the card out and ` +
           takeItToTheRecorder(outcome.stamp));
  };

  controls.Button1.addEventListener('click', () => command(design.flavours.full));
  controls.Button3.addEventListener('click', () => command(design.flavours.default));
  // Exit ends the window at once, unless a write is under way: its outcome is what the page says then.
  controls.Button2.addEventListener('click', () => {
    if (ended || (core && ask('trovix_writing'))) return;
    finish('Nothing was written. You can close this page.');
    exited = true;
  });

  // A folder dropped on the window is the card's: its saved choices come back.
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', async (event) => {
    event.preventDefault();
    const item = [...event.dataTransfer.items].find((i) => i.kind === 'file');
    const handle = item && item.getAsFileSystemHandle ? await item.getAsFileSystemHandle() : null;
    if (handle && handle.kind === 'directory') {
      await coreReady;
      await rememberFolder(handle);
      const { box } = await restoreFrom(handle);
      if (box) showError(box);
    }
    document.body.dataset.dropsHandled = String(+(document.body.dataset.dropsHandled || 0) + 1);
  });

  // ---- A Save Config.txt opened from the card ----
  // Where the page cannot read a folder, the user may open the card's Save Config.txt, read as a start
  // reads it (no setting.txt to compare it with).
  const openSaved = document.getElementById('open-saved');
  const openSavedFile = document.getElementById('open-saved-file');
  document.getElementById('open-saved-text').textContent = `Open ${savedName} from the card…`;
  openSaved.hidden = !!window.showDirectoryPicker;
  openSavedFile.addEventListener('change', async () => {
    const [file] = openSavedFile.files;
    if (file) {
      await coreReady;
      const bytes = await file.slice(0, design.savedChoicesBytesExamined).arrayBuffer()
        .then((buffer) => new Uint8Array(buffer), () => UNREADABLE);
      openSavedFile.value = '';
      const shown = askAbout('trovix_show_folder', [bytes, NOT_NOW]);
      showWindow(shown);
      if (shown.box) showError(shown.box);
    }
    document.body.dataset.opened = String(+(document.body.dataset.opened || 0) + 1);
  });

  // ---- What a start shows ----
  // The folder of an earlier visit, where the browser still lets the page use it; where the files come
  // as downloads, the choices of the last one (no setting.txt to compare them with). The box to show, if
  // any: it comes over the window; when it is closed, the focus is back on Button1.
  // `again`: the window was left, and shows what it showed then until it is read anew.
  const readAtStart = async (again = false) => {
    const earlier = window.showDirectoryPicker ? await knownFolder() : null;
    if (earlier && (await earlier.queryPermission({ mode: 'readwrite' }).catch(() => 'denied')) === 'granted')
      return (await restoreFrom(earlier)).box;
    const kept = window.showDirectoryPicker ? null : keptChoices();
    if (!kept && !again) return '';
    const shown = askAbout('trovix_show_folder', [kept || NO_FILE, NOT_NOW]);
    showWindow(shown);
    return shown.box;
  };

  // ---- Kept for use offline ----
  // Served from a web address, the page is kept for use offline by the worker beside it (opened from a
  // file, it has none), and says in a line whether it is; installed on a home screen, only where it is
  // not. The worker tries again at every visit.
  const keepForOffline = () => {
    if (!document.querySelector('link[rel=manifest]')) return;
    const notices = design.notices;
    const line = document.getElementById('offline');
    const say = (text) => {
      line.textContent = text;
      line.hidden = false;
    };
    const installed = matchMedia('(display-mode: standalone)').matches;
    const kept = () => {
      // Kept, it should stay kept: the browser is asked, once (Firefox asks its user), not to clear it
      // when storage runs low.
      const asked = 'trovix-setup: storage to persist asked';
      try {
        if (navigator.storage && navigator.storage.persist && !localStorage.getItem(asked)) {
          localStorage.setItem(asked, 'yes');
          navigator.storage.persist().catch(() => {});
        }
      } catch {
        // No storage of the page's own: nothing to ask about.
      }
      if (installed) line.hidden = true;
      else say(notices.kept);
    };
    const notKept = (why) => say(notices.notKept.replace('{why}', why));
    if (!navigator.serviceWorker) return notKept(notices.noWorkers);
    let why = notices.lost; // unless the worker says otherwise
    navigator.serviceWorker.addEventListener('message', ({ data }) => {
      if (data && data.trovixNotKept) {
        const { file, status } = data.trovixNotKept;
        why = (status === 0 ? notices.lost : status ? notices.missing : notices.broken)
          .replace('{file}', file).replace('{status}', status);
        console.error(`Trovix Setup is not kept for use offline: ${file}: ${status ?? 'not this version\'s bytes'}`);
        if (!line.hidden) notKept(why); // said already, before the worker's word came
      }
      if (data && data.trovixServedAs) {
        const { file, type, expected } = data.trovixServedAs;
        console.warn(`Trovix Setup: the web server gives ${file} as ${type}, not ${expected}`);
      }
      if (data && 'trovixKept' in data) (data.trovixKept ? kept() : notKept(why));
    });
    const askTheKeptOne = (registration) =>
      registration.active ? registration.active.postMessage('trovix: kept?') : notKept(why);
    navigator.serviceWorker.startMessages();
    navigator.serviceWorker.register('sw.js').then((registration) => {
      const installing = registration.installing || registration.waiting;
      if (!installing) return askTheKeptOne(registration);
      installing.addEventListener('statechange', () => {
        if (installing.state === 'activated') askTheKeptOne(registration);
        // Not taken: an earlier version may still be kept whole.
        if (installing.state === 'redundant') askTheKeptOne(registration);
      });
    }, (error) => {
      console.error(`Trovix Setup's worker, sw.js, was refused: ${error.message}`);
      notKept(notices.workerRefused);
    });
  };

  // ---- The core: the error boxes' title, the clock, and the choices of an earlier visit ----
  await coreReady;
  document.getElementById('error-title').textContent =
    ask('trovix_title', ['string'], [decodeURIComponent(location.pathname.split('/').pop() || 'index.html')]);

  // The clock, once a second: each tick at the start of the next second, as the core reckons it from
  // the tick's own reading.
  const edit = controls.Edit1;
  // The clock whole in its box at any width and text size (a narrow phone, text made larger): where the
  // box is too narrow for it, its font is made as much smaller as it must.
  const fitClock = () => {
    edit.style.fontSize = '';
    const { scrollWidth, clientWidth } = edit;
    if (scrollWidth > clientWidth && clientWidth > 0)
      edit.style.fontSize = `${Math.floor(parseFloat(getComputedStyle(edit).fontSize) * clientWidth / scrollWidth * 0.97 * 10) / 10}px`;
  };
  new ResizeObserver(fitClock).observe(windowElement);
  const clockTick = (show) => {
    const { text, wait } = ask('trovix_clock');
    if (show && edit.value !== text) {
      const resized = edit.value.length !== text.length;
      edit.value = text;
      if (resized) fitClock();
    }
    if (!ended) clockTimer = setTimeout(() => clockTick(true), wait);
  };
  // Back to the page through the browser's history, which kept it whole (WebKit, Firefox): the clock
  // shows the time at once, rather than for a second the time the page was left.
  addEventListener('pageshow', (event) => {
    if (!event.persisted || ended) return;
    clearTimeout(clockTimer);
    clockTick(true);
  });
  keepForOffline();

  // A command may already have ended the window (Exit, before the core was ready).
  if (windowElement.hidden) return;
  clockTick(false);
  document.body.dataset.clock = 'running';

  const error = await readAtStart();
  document.body.dataset.ready = 'true';
  if (error) await showError(error);
})();
