// What one control computes and when it talks to Qwell, without the DOM: its value, the
// track bar's position, discovery, the record sends and the program's notifications.
// The element (klaxo.js) draws the state kept here and feeds it the user's actions.

import { BROADCAST, packRecord, recordFields } from './klaxo-record.js';

// Messages beside the record's own table: play (a value of 0 pauses), pause, run one tick,
// show the simulated time, read a parameter back.
export const PAGE_MESSAGES = { play: 790, pause: 791, step: 792, timeReadout: 793, readBack: 794 };

const f32 = Math.fround;
export const TRACK_MAX = 100;
const MIN_INIT_FRACTION = f32(0.01);
// A repaint with an unchanged value resends only after this much quiet, so that the program
// hears from a control now and then without a flood of records.
const RESEND_MS = 999;

export const isButton = (type) => type === 0 || type === 1;
export const isCheckBox = (type) => type >= 0 && type <= 3 && (type & 2) !== 0;
export const isScrollBar = (type) => type >= 4 && type <= 7;
export const isTrackBar = (type) => type >= 8 && type <= 11;
export const isVertical = (type) => (isScrollBar(type) || isTrackBar(type)) && (type & 2) !== 0;

// Records that ask the program to show something in the page: a data bar, a tool bar, a view, the
// text of a display or a linked text.
const showsSomething = (type) => (type >= 0 && type <= 3) || (type >= 256 && type <= 512) || (type >= 515 && type <= 766)
  || type === 770 || type === 771 || type === PAGE_MESSAGES.timeReadout || type === PAGE_MESSAGES.readBack;

// Play, pause and step move the teacher's clock, as a rewind does.
const movesTheClock = (type) => type === PAGE_MESSAGES.play || type === PAGE_MESSAGES.pause || type === PAGE_MESSAGES.step;

// A record that acts on the teacher's world or views: a rewind, clearing the histories, and
// whatever a push button does besides asking to be shown something. A page sends it only when
// the user clicks (or its script asks); what a check box or a slider shows, and what a page
// shows, may be sent whenever the control comes online, to bring the program in line.
export function isAction(props, messageType) {
  if (messageType === 769 || messageType === 787 || movesTheClock(messageType)) return true;
  return isButton(props.SubclassType) && !props.bRadioButton && !showsSomething(messageType);
}

// The track bar's start as a fraction of its range; never 0, because a relative track bar
// divides by it.
export function initFractionOf(controlInitVal) {
  const f = f32(controlInitVal / TRACK_MAX);
  return f < MIN_INIT_FRACTION ? MIN_INIT_FRACTION : f;
}

// A vertical track bar counts from the top, so that up is more.
export function fractionAt(position, vertical) {
  return f32((vertical ? TRACK_MAX - position : position) / TRACK_MAX);
}

export function positionFor(fraction, vertical) {
  const p = Math.min(TRACK_MAX, Math.max(0, Math.trunc(f32(f32(TRACK_MAX * fraction) + 0.5))));
  return vertical ? TRACK_MAX - p : p;
}

// The value a control puts into its record.
export function controlValue(props, { checked, fraction, initFraction }) {
  const type = props.SubclassType;
  if (isCheckBox(type)) return f32((checked ? props.ControlMaxVal : props.ControlMinVal) * 0.01);
  if (!isTrackBar(type)) return props.floatData;
  const lo = f32(props.ControlMinVal * 0.01);
  const hi = f32(props.ControlMaxVal * 0.01);
  let v;
  if (props.bControlExp) v = f32(Math.exp(f32(f32(fraction - initFraction) * props.ExpProp)));
  else if (props.bControlAbs) v = Math.min(Math.max(fraction, lo), hi);
  else v = Math.min(f32(Math.max(fraction, lo) / initFraction), f32(hi / initFraction));
  return f32(v * props.dataScale);
}

// Whether a repaint sends: when the value moved, after a second of quiet, or when the clock
// went back.
export function repaintSends(value, lastValue, now, lastSendTick) {
  return !Object.is(value, lastValue) || now - lastSendTick > RESEND_MS || now < lastSendTick;
}

// One control's link state. `port` is the page's link to Qwell: discover(id), send(bytes).
// `hooks` lets the element hear what changed: fire(eventName), moved(), checkedChanged().
export class KlaxoCore {
  constructor(props, { id, port, now = () => Date.now(), backColour = () => 0xffffff, hooks = {} }) {
    this.props = props;
    this.id = id;
    this.port = port;
    this.now = now;
    this.backColour = backColour;
    this.hooks = hooks;
    this.target = BROADCAST;
    this.checked = false;
    this.position = 0;
    this.initFraction = MIN_INIT_FRACTION;
    this.lastSendTick = 0;
    this.lastValue = undefined;
    this.covered = false; // a streamed view or data bar fills the control
    this.clickWaiting = false; // a click that came before the program answered
    this.windowText = '';
    this.readyState = 0;
    // What the program said was wrong with the last record it refused; null while all is well.
    this.error = null;
    // Read-backs waiting for their answer, and whether one waits for the program to answer.
    this.reads = [];
    this.readWaiting = false;
  }

  get type() { return this.props.SubclassType; }

  fraction() { return fractionAt(this.position, isVertical(this.type)); }

  setFraction(f) {
    this.position = positionFor(f, isVertical(this.type));
    this.hooks.moved?.();
  }

  value() {
    return controlValue(this.props, { checked: this.checked, fraction: this.fraction(), initFraction: this.initFraction });
  }

  create() {
    this.discover();
    if (isCheckBox(this.type)) this.setChecked(this.props.bCheckBox);
    if (isTrackBar(this.type)) {
      this.initFraction = initFractionOf(this.props.ControlInitVal);
      this.setFraction(this.initFraction);
    }
    if (this.readyState !== 4) {
      this.readyState = 4;
      this.hooks.fire?.('readystatechange');
    }
    this.hooks.fire?.('readystatechange');
  }

  setChecked(checked) {
    this.checked = Boolean(checked);
    this.hooks.checkedChanged?.();
  }

  discover() { this.port.discover(this.id); }

  // `asked`: the user clicked or the page's script asked; else an action is not sent.
  send(useRequType = false, asked = false) {
    const value = this.value();
    const messageType = useRequType ? this.props.RequMessageType : this.props.DisplayType;
    if (!asked && isAction(this.props, messageType)) return;
    this.lastValue = value;
    this.port.send(packRecord(recordFields(this.props, {
      controlWindow: this.id, messageType, value, backColour: this.backColour(),
    })));
  }

  // A click of a button, check box or radio button, after its check state changed. Before the
  // program answers, the click waits for its answer.
  click() {
    if (this.props.CallingExtnApp === '') {
      this.hooks.fire?.('click');
    } else if (this.target === BROADCAST) {
      this.clickWaiting = true;
      this.discover();
    } else {
      this.send(false, true);
    }
  }

  sendRequMessage() {
    if (this.target === BROADCAST) this.discover();
    else this.send(true, true);
    return true;
  }

  // Asks the program for the value of the control's parameter (FileTitle, DocControlID,
  // IDParamFlags, ScaleView as for a display); resolves with the number, or null when it has
  // none, rejects with the program's error.
  readValue() {
    return new Promise((resolve, reject) => {
      this.reads.push({ resolve, reject });
      if (this.target === BROADCAST) {
        this.readWaiting = true;
        this.discover();
      } else {
        this.sendReadBack();
      }
    });
  }

  sendReadBack() {
    this.readWaiting = false;
    this.port.send(packRecord(recordFields(this.props, {
      controlWindow: this.id, messageType: PAGE_MESSAGES.readBack, value: this.value(), backColour: this.backColour(),
    })));
  }

  // A message of the program's for this control: {type: "value" | "error" | "cleared", ...}.
  hear(message) {
    switch (message.type) {
      case 'value': {
        const value = typeof message.value === 'number' ? message.value : null;
        for (const read of this.reads.splice(0)) read.resolve(value);
        this.hooks.value?.(value);
        return;
      }
      case 'error': {
        this.error = {
          error: String(message.error ?? 'refused'), reason: String(message.reason ?? ''),
          text: String(message.text ?? message.reason ?? ''), message: Number(message.message),
        };
        if (this.error.message === PAGE_MESSAGES.readBack) {
          for (const read of this.reads.splice(0)) read.reject(new Error(this.error.text));
        }
        this.hooks.error?.(this.error);
        return;
      }
      case 'cleared':
        if (this.error === null) return;
        this.error = null;
        this.hooks.cleared?.();
        return;
      default:
    }
  }

  // Whether the element draws a label: its text, then ControlTitle.
  showsLabel() { return this.type === -1 && this.windowText !== ''; }

  // The occasions on which the control would repaint: a drag, a resize, a new link.
  repaint() {
    if (this.covered || isButton(this.type) || this.showsLabel()) return;
    if (this.target === BROADCAST) {
      this.discover();
      return;
    }
    const now = this.now();
    if (repaintSends(this.value(), this.lastValue, now, this.lastSendTick)) {
      this.lastSendTick = now;
      this.send();
    }
  }

  // One tick of the control's timer; false when the timer should stop.
  tick() {
    if (!this.props.bTimerActive) return false;
    if (!this.props.bTimerBroadcast) this.hooks.fire?.('timer');
    else if (!this.covered) {
      if (this.target === BROADCAST) this.discover();
      else if (this.props.bWantChild) this.send();
    }
    return true;
  }

  // The program's link message to this control.
  notify(wParam, lParam) {
    switch (lParam) {
      case -1:
        if (!this.props.bDontResetOnRewind && isCheckBox(this.type)) this.setChecked(this.props.bCheckBox);
        else if (!this.props.bDontResetOnRewind && isTrackBar(this.type)) this.setFraction(this.initFraction);
        else this.send();
        return;
      case -2:
        if (isTrackBar(this.type)) {
          const f = f32(wParam / 32767);
          this.setFraction(this.props.bControlAbs ? f : f32(f * this.initFraction));
        }
        return;
      case -3:
        this.props.IDParamFlags = (wParam << 16) >> 16;
        this.send();
        return;
      default:
        this.target = lParam;
        if (lParam === BROADCAST) return;
        this.send(false, this.clickWaiting);
        this.clickWaiting = false;
        if (this.readWaiting) this.sendReadBack();
    }
  }

  // The link to Qwell was lost: whatever window the control knew is gone with it, and a click
  // that waited for it is not done long after, when the program comes back.
  lost() {
    this.target = BROADCAST;
    this.covered = false;
    this.clickWaiting = false;
    this.readWaiting = false;
    for (const read of this.reads.splice(0)) read.reject(new Error('Quarkwell is not running'));
    if (this.error !== null) {
      this.error = null;
      this.hooks.cleared?.();
    }
  }
}
