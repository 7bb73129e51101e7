// <klaxo-control>: a button, check box, radio button, scroll bar, track bar, label or host area
// of a teaching page that drives a running Qwell. Load it with
//   <script type="module" src="klaxo.js"></script>
// and set its properties as attributes (any case) or from script.

import { KlaxoCore, isButton, isCheckBox, isScrollBar, isTrackBar, isVertical, TRACK_MAX } from './klaxo-core.js';
import { KlaxoLink, linkUrl } from './klaxo-link.js';
import { pageLink } from './quarkwell-world.js';
import {
  PROPERTIES, coerceProperty, colourFromCss, colourToCss, defaultProperties,
} from './klaxo-record.js';

export const NOT_RUNNING = 'Quarkwell is not running';
const ABOUT_TITLE = 'About Klaxo Control';
const ABOUT_LINES = ['Klaxo Control, Version 1.0', 'Lets a teaching page drive Quarkwell.'];
// The document type the program registers for its files.
const REGISTERED_TYPES = { '.qw': 'Quarkwell.Document' };

// What the whole page shares, as the controls of one browser process share their link
// message: the name the last control loaded gave, the controls and one link per address.
const page = { linkName: '', controls: new Set(), links: new Map(), nextId: 1 };

function linkFor(url) {
  let link = page.links.get(url);
  if (!link) {
    link = new KlaxoLink(url);
    // A page that lists the program's documents (the lesson builder) reads them again.
    link.onChanged = () => document.dispatchEvent(new Event('klaxochanged'));
    page.links.set(url, link);
  }
  return link;
}

// What a host area says in its place when the program cannot show what it asks for.
export function problemText(props, error) {
  if (error.error === 'no-document') {
    return `"${props.FileTitle}" is not open in Quarkwell. Open it there, and it shows here.`;
  }
  return error.text;
}

const STYLE = `
:host { display: inline-block; position: relative; box-sizing: border-box; vertical-align: middle;
        font: var(--klaxo-font); }
:host([hidden]) { display: none; }
.body { width: 100%; height: 100%; box-sizing: border-box; display: flex; align-items: center; gap: .3em; }
.body.left { flex-direction: row-reverse; justify-content: flex-end; }
.label { white-space: pre; overflow: hidden; align-items: flex-start; }
button { font: inherit; width: 100%; height: 100%; min-height: 1.8em; }
input[type=range] { flex: 1; margin: 0; min-width: 0; }
.vertical input[type=range] { writing-mode: vertical-lr; direction: rtl; height: 100%; width: auto; flex: 0 1 auto; }
.scroll input[type=range] { accent-color: #888; }
.view { position: absolute; inset: 0; width: 100%; height: 100%; display: none; }
.bar { position: absolute; left: 0; right: 0; top: 0; display: flex; gap: 4px; align-items: center; padding: 2px;
       font: 12px sans-serif; background: rgba(240, 240, 240, .85); }
.bar button { width: auto; height: auto; min-height: 0; padding: 1px 8px; }
:host([covered]) .view { display: block; }
.notice { display: none; position: absolute; inset: 0; margin: auto; height: fit-content; width: fit-content;
          max-width: calc(100% - 8px); padding: 2px 6px; box-sizing: border-box; text-align: center;
          font: 11px sans-serif; color: #7a1010; background: #fff3c4; border: 1px solid #d8b040;
          border-radius: 3px; white-space: nowrap; overflow: hidden; text-overflow: ellipsis;
          pointer-events: none; }
/* Where the notice fits it shows in the control; a smaller control only fades and tells it
   in its tool tip. */
:host([offline][roomy]) .notice { display: block; }
:host([offline]) .body { opacity: .45; }
/* A record the program refused: the control is outlined, its tool tip says why. */
:host([error]) { outline: 2px solid #c0392b; outline-offset: 1px; }
.problem { display: none; position: absolute; inset: 0; box-sizing: border-box; padding: 8px; overflow: hidden;
           align-items: center; justify-content: center; text-align: center; font: 13px sans-serif;
           color: #7a1010; background: #fdf1ef; }
:host([error]:not([covered]):not([offline])) .problem.shown { display: flex; }
dialog { font: 13px sans-serif; min-width: 240px; }
dialog button { width: auto; height: auto; padding: 2px 18px; }
form { text-align: right; }
`;

export class KlaxoControl extends HTMLElement {
  static observedAttributes = [...PROPERTIES.map((p) => p.name.toLowerCase()), 'backcolor', 'forecolor', 'link-port'];

  constructor() {
    super();
    this.props = defaultProperties();
    this.backColor = null;
    this.foreColor = null;
    this.bodyFont = null;
    this.link = null;
    this.timer = null;
    this.core = new KlaxoCore(this.props, {
      id: page.nextId++,
      port: {
        discover: (id) => this.link?.discover(id),
        send: (bytes) => this.link?.sendRecord(bytes),
      },
      backColour: () => this.effectiveBackColour(),
      hooks: {
        fire: (name) => this.dispatchEvent(new Event(name, { bubbles: name === 'click', composed: true })),
        moved: () => { if (this.slider) this.slider.value = String(this.sliderValue(this.core.position)); },
        checkedChanged: () => { if (this.check) this.check.checked = this.core.checked; },
        error: (error) => this.showError(error),
        cleared: () => this.showError(null),
        value: (value) => this.dispatchEvent(new CustomEvent('klaxovalue', { detail: { value }, composed: true })),
      },
    });
    this.attachShadow({ mode: 'open' });
    // A click inside the control is the control's business; the page hears the Click event.
    this.shadowRoot.addEventListener('click', (event) => event.stopPropagation());
    // Keys typed into a host area go to the program's view shown there.
    const key = (event) => {
      if (!this.hostArea || !this.core.covered) return;
      event.preventDefault();
      this.link?.sendEvent(this.core.id, {
        type: event.type, key: event.key, repeat: event.repeat,
        shiftKey: event.shiftKey, ctrlKey: event.ctrlKey, altKey: event.altKey,
      });
    };
    this.addEventListener('keydown', key);
    this.addEventListener('keyup', key);
  }

  attributeChangedCallback(name, _old, value) {
    if (value === null) return; // a removed attribute leaves the property as it is
    try {
      if (name === 'link-port') this.linkPort = coerceProperty({ name: 'link-port', type: 'port' }, value);
      else if (name === 'backcolor') this.BackColor = value;
      else if (name === 'forecolor') this.ForeColor = value;
      else this[PROPERTY_BY_ATTRIBUTE.get(name).name] = value;
    } catch (error) {
      console.error(`<klaxo-control> ${error.message}; it keeps its value`);
    }
  }

  setProperty(property, value) {
    const coerced = coerceProperty(property, value);
    this.props[property.name] = coerced;
    // The window kind, the timer and the like are taken when the control starts; captions,
    // colours and fonts show at the next repaint, which is now.
    if (this.isConnected) this.render();
  }

  connectedCallback() {
    page.linkName = this.props.CallingExtnApp;
    page.controls.add(this);
    this.build();
    this.resizeObserver = new ResizeObserver(() => this.resized());
    this.resizeObserver.observe(this);
    for (const control of page.controls) control.followLinkName();
    this.core.create();
    if (this.props.bTimerActive) {
      this.timer = setInterval(() => {
        if (!this.core.tick()) this.stopTimer();
      }, Math.max(1, this.props.TimerMillisec));
    }
  }

  disconnectedCallback() {
    this.stopTimer();
    this.resizeObserver?.disconnect();
    this.leaveLink();
    page.controls.delete(this);
  }

  stopTimer() {
    clearInterval(this.timer);
    this.timer = null;
  }

  // All controls of a page speak the link message the last one loaded names; without a name
  // there is no link, and clicks only fire the Click event. A <quarkwell-world> of the page
  // whose link attribute names it answers instead of a program.
  followLinkName() {
    const name = page.linkName;
    const inPage = name !== '' && [...document.querySelectorAll('quarkwell-world[link]')]
      .some((world) => world.getAttribute('link') === name);
    const url = name === '' ? null : inPage ? pageLink(name).url : linkUrl(globalThis.location, this.linkPort, name);
    if (this.link?.url === url) return;
    this.leaveLink();
    if (url === null) return;
    this.link = inPage ? pageLink(name) : linkFor(url);
    this.link.join(this.member());
  }

  leaveLink() {
    if (!this.link) return;
    this.link.leave(this.core.id);
    this.link = null;
    this.showOffline(false);
    this.core.lost();
  }

  member() {
    return {
      id: this.core.id,
      online: () => {
        this.showOffline(false);
        this.sendSize();
        this.core.discover();
      },
      offline: () => {
        this.core.lost();
        this.showPicture(null);
        this.showOffline(true);
      },
      notify: (wParam, lParam) => this.core.notify(wParam, lParam),
      picture: (png) => this.showPicture(png),
      canvas: (canvas) => this.showCanvas(canvas),
      toolbar: (bits, controls) => this.showToolBar(bits, controls),
      text: (text) => {
        this.core.windowText = text;
        this.render();
      },
      message: (message) => this.core.hear(message),
    };
  }

  showOffline(offline) {
    this.toggleAttribute('offline', offline);
    this.showTitle();
  }

  // The tool tip: that the program is not running, else what is wrong, else the page's own.
  showTitle() {
    const ours = [NOT_RUNNING, this.errorTitle];
    const text = this.hasAttribute('offline') ? NOT_RUNNING : this.core.error?.text;
    if (text) this.title = text;
    else if (ours.includes(this.title)) this.removeAttribute('title');
    this.errorTitle = this.core.error?.text;
  }

  // A refused record shows on the control: outlined, the reason in its tool tip, and in words
  // where a host area would show the program's picture. The page hears it as klaxoerror.
  showError(error) {
    this.toggleAttribute('error', error !== null);
    this.showTitle();
    if (this.problem) {
      this.problem.textContent = error && this.hostArea ? problemText(this.props, error) : '';
      this.problem.classList.toggle('shown', Boolean(error && this.hostArea));
    }
    if (error) this.dispatchEvent(new CustomEvent('klaxoerror', { detail: { ...error }, bubbles: true, composed: true }));
  }

  // The program's view or data bar, placed in the control: from now on it is what shows.
  showPicture(png) {
    if (!this.view) return;
    if (this.pictureUrl) URL.revokeObjectURL(this.pictureUrl);
    this.pictureUrl = png ? URL.createObjectURL(new Blob([png], { type: 'image/png' })) : null;
    this.core.covered = Boolean(png);
    this.toggleAttribute('covered', this.core.covered);
    if (png) this.view.src = this.pictureUrl;
    else this.view.removeAttribute('src');
  }

  // A picture the page's own engine paints: it takes the place of the program's picture.
  showCanvas(canvas) {
    if (!this.view) return;
    canvas.className = 'view';
    canvas.setAttribute('part', 'view');
    this.view.replaceWith(canvas);
    this.view = canvas;
    if (this.hostArea) this.listenToView();
    this.core.covered = true;
    this.toggleAttribute('covered', true);
  }

  // The view's own tool bar, over its top, for a world in the page: Rewind and Play or Pause
  // (bit 0) and the simulated time (bit 3).
  showToolBar(bits, controls) {
    if (this.bar || !(bits & 9)) return;
    this.bar = document.createElement('div');
    this.bar.className = 'bar';
    this.bar.setAttribute('part', 'toolbar');
    if (bits & 1) {
      const rewind = document.createElement('button');
      rewind.textContent = 'Rewind';
      rewind.addEventListener('click', () => controls.rewind());
      const play = document.createElement('button');
      const label = () => { play.textContent = controls.playing() ? 'Pause' : 'Play'; };
      play.addEventListener('click', () => {
        controls.setPlaying(!controls.playing());
        label();
      });
      label();
      this.bar.append(rewind, play);
    }
    if (bits & 8) {
      const time = document.createElement('span');
      this.bar.append(time);
      const show = () => {
        if (!this.bar) return;
        time.textContent = controls.time();
        setTimeout(show, 250);
      };
      show();
    }
    this.shadowRoot.append(this.bar);
  }

  build() {
    const type = this.props.SubclassType;
    const root = this.shadowRoot;
    root.innerHTML = `<style>${STYLE}</style><div class="body" part="body"></div>`
      + `<img class="view" part="view" alt=""><div class="notice" part="notice">${NOT_RUNNING}</div>`
      + '<div class="problem" part="problem"></div>';
    this.body = root.querySelector('.body');
    this.view = root.querySelector('.view');
    this.problem = root.querySelector('.problem');
    this.slider = null;
    this.check = null;
    this.button = null;
    this.hostArea = false;

    if (isButton(type) && !this.props.bRadioButton) {
      this.button = document.createElement('button');
      this.button.addEventListener('click', () => this.core.click());
      this.body.append(this.button);
    } else if (isButton(type) || isCheckBox(type)) {
      this.check = document.createElement('input');
      this.check.type = this.props.bRadioButton ? 'radio' : 'checkbox';
      this.caption = document.createElement('span');
      this.body.append(this.check, this.caption);
      this.body.classList.toggle('left', (type & 1) === 1);
      this.body.addEventListener('click', (event) => {
        if (event.target !== this.check) this.check.click();
      });
      this.check.addEventListener('click', () => this.checkClicked());
    } else if (isScrollBar(type) || isTrackBar(type)) {
      this.slider = document.createElement('input');
      this.slider.type = 'range';
      this.slider.min = '0';
      this.slider.max = String(TRACK_MAX);
      if (isTrackBar(type)) {
        const ticks = document.createElement('datalist');
        ticks.id = 'ticks';
        for (let p = 0; p <= TRACK_MAX; p += 10) ticks.append(new Option('', String(p)));
        this.body.append(ticks);
        this.slider.setAttribute('list', 'ticks');
      }
      this.body.classList.add(isScrollBar(type) ? 'scroll' : 'track');
      this.body.classList.toggle('vertical', isVertical(type));
      this.slider.addEventListener('input', () => {
        this.core.position = this.sliderValue(this.slider.valueAsNumber);
        this.core.repaint();
      });
      this.body.append(this.slider);
    } else {
      this.body.classList.add(type === -1 ? 'label' : 'own');
      this.setupHostArea();
    }
    this.render();
  }

  // A vertical bar's position counts from the top; the page's slider fills from the bottom,
  // so that a fuller bar is more.
  sliderValue(position) {
    return isVertical(this.props.SubclassType) ? TRACK_MAX - position : position;
  }

  checkClicked() {
    this.core.setChecked(this.check.checked);
    if (this.check.type === 'radio') this.uncheckGroup();
    this.core.click();
    this.core.repaint();
  }

  // Radio buttons that sit side by side form a group, each group opened by a radio button of
  // type 2 or 3; checking one unchecks the others.
  uncheckGroup() {
    const siblings = [...(this.parentElement?.children ?? [])]
      .filter((e) => e instanceof KlaxoControl && e.props.bRadioButton && e.check);
    const at = siblings.indexOf(this);
    const opens = (e) => isCheckBox(e.props.SubclassType);
    let start = at;
    while (start > 0 && !opens(siblings[start])) start--;
    let end = at + 1;
    while (end < siblings.length && !opens(siblings[end])) end++;
    for (const other of siblings.slice(start, end)) {
      if (other === this || !other.core.checked) continue;
      other.core.setChecked(false);
      other.core.repaint();
    }
  }

  // A host area passes its size, mouse and keys to the program's view placed in it.
  setupHostArea() {
    this.hostArea = true;
    if (!this.hasAttribute('tabindex')) this.tabIndex = 0;
    this.listenToView();
  }

  listenToView() {
    const mouse = (event) => {
      if (!this.core.covered) return;
      if (event.type === 'pointermove' && !event.buttons && this.lastMove && event.timeStamp - this.lastMove < 30) return;
      this.lastMove = event.timeStamp;
      const box = this.view.getBoundingClientRect();
      this.link?.sendEvent(this.core.id, {
        type: event.type.replace('pointer', 'mouse'),
        x: Math.round(event.clientX - box.left), y: Math.round(event.clientY - box.top),
        button: event.button, buttons: event.buttons,
        shiftKey: event.shiftKey, ctrlKey: event.ctrlKey, altKey: event.altKey,
      });
    };
    for (const type of ['pointerdown', 'pointerup', 'pointermove']) this.view.addEventListener(type, mouse);
    this.view.addEventListener('pointerdown', (event) => {
      this.view.setPointerCapture(event.pointerId);
      this.focus();
    });
    this.view.addEventListener('dragstart', (event) => event.preventDefault());
  }

  resized() {
    this.toggleAttribute('roomy', this.clientWidth >= 150 && this.clientHeight >= 36);
    this.reportSize();
  }

  reportSize() {
    if (this.sendSize()) this.core.repaint();
  }

  // Tells the program the size of a hosted view's area; false when there is none to tell.
  sendSize() {
    if (!this.hostArea || !this.link) return false;
    this.link.sendEvent(this.core.id, { type: 'size', width: this.clientWidth, height: this.clientHeight });
    return true;
  }

  render() {
    if (!this.body) return;
    const type = this.props.SubclassType;
    this.style.setProperty('--klaxo-font', this.bodyFont ?? `300 ${this.props.fontSize}pt "MS Sans Serif", sans-serif`);
    if (this.backColor !== null) this.style.backgroundColor = colourToCss(this.backColor);
    if (this.foreColor !== null) this.style.color = colourToCss(this.foreColor);
    if (this.button) this.button.textContent = this.props.ControlTitle;
    if (this.caption) this.caption.textContent = this.props.ControlTitle;
    if (type === -1) this.body.textContent = this.core.showsLabel() ? this.core.windowText + this.props.ControlTitle : '';
    this.core.repaint();
  }

  // The colour behind the control, as the program should paint its view.
  effectiveBackColour() {
    if (this.props.bUseCustomColour) return this.props.CustomColour;
    for (let e = this; e; e = e.parentElement) {
      const colour = colourFromCss(getComputedStyle(e).backgroundColor);
      if (colour !== null) return colour;
    }
    return 0xffffff;
  }

  get readyState() { return this.core.readyState; }

  get BackColor() { return this.backColor ?? this.effectiveBackColour(); }
  set BackColor(value) {
    this.backColor = coerceProperty({ name: 'BackColor', type: 'colour' }, value);
    this.render();
  }

  get ForeColor() { return this.foreColor ?? colourFromCss(getComputedStyle(this).color) ?? 0; }
  set ForeColor(value) {
    this.foreColor = coerceProperty({ name: 'ForeColor', type: 'colour' }, value);
    this.render();
  }

  // A CSS font, such as "bold 12pt serif"; by default the light sans-serif of fontSize points.
  get BodyFont() { return this.bodyFont ?? `300 ${this.props.fontSize}pt "MS Sans Serif", sans-serif`; }
  set BodyFont(value) {
    this.bodyFont = String(value);
    this.render();
  }

  // The window text of a label: the program sets it for a display, a page may too.
  get windowText() { return this.core.windowText; }
  set windowText(text) {
    this.core.windowText = String(text);
    this.render();
  }

  SendRequMessage() { return this.core.sendRequMessage(); }

  // The value of the control's parameter, read back from the program: a Promise of a number
  // (null when the parameter has none).
  ReadValue() { return this.core.readValue(); }

  // A page cannot read the machine's file types; the program answering on the link is the
  // proof that its type is installed.
  ApplRegistered() {
    const registered = REGISTERED_TYPES[this.props.ApplFileExt];
    return Boolean(this.link?.open) && registered !== undefined && registered === this.props.ApplFileName;
  }

  AboutBox() {
    const dialog = document.createElement('dialog');
    dialog.setAttribute('part', 'about');
    dialog.innerHTML = `<p><b>${ABOUT_TITLE}</b></p>${ABOUT_LINES.map((l) => `<p>${l}</p>`).join('')}`
      + '<form method="dialog"><button>OK</button></form>';
    dialog.addEventListener('close', () => dialog.remove());
    this.shadowRoot.append(dialog);
    dialog.showModal();
  }
}

const PROPERTY_BY_ATTRIBUTE = new Map(PROPERTIES.map((p) => [p.name.toLowerCase(), p]));

for (const property of PROPERTIES) {
  Object.defineProperty(KlaxoControl.prototype, property.name, {
    get() { return this.props[property.name]; },
    set(value) { this.setProperty(property, value); },
    enumerable: true,
  });
}

if (!customElements.get('klaxo-control')) customElements.define('klaxo-control', KlaxoControl);
