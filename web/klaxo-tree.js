// The tree of the open documents that Qwell publishes at /api/documents.json, as a lesson page
// reads it: its form (checkTree says where a tree is not of it), what in it a control can
// reach, and the HTML of a control that reaches it. No DOM here, so that the tests, the lesson
// builder and any page share it.
//
// {schema: 1, documents: [{title, playing, time, timeText, distanceUnit,
//   settings: [{parameterId, name, meaning, unit, range, value}],
//   timeSettings: [{name, meaning, unit, value, messages: [{message, takes}]}],
//   objects: [{index, name, title, class, kind, parent, proxy, remoteId,
//              parameters: [{kind, name, meaning, parameterId, readable,
//                            field?, unit?, range?, value?, firstValue?}]}],
//   unlistedObjects,
//   traces: [{index, parameterId, name, measures, component, object, unit, value}],
//   displays: [{kind, message, parameterId, shows}],
//   views: [{view, name, camera?}]}]}

import { PAGE_MESSAGES } from './klaxo-core.js';

export const TREE_PATH = '/api/documents.json';
export const TREE_SCHEMA = 1;

const number = (v) => typeof v === 'number' && Number.isFinite(v);
const numberOrNull = (v) => v === null || number(v);
const whole = (v) => Number.isInteger(v);
const wholeOrNull = (v) => v === null || whole(v);
const text = (v) => typeof v === 'string';
const textOrNull = (v) => v === null || text(v);
const flag = (v) => typeof v === 'boolean';
const range = (v) => v !== null && typeof v === 'object' && number(v.min) && number(v.max) && flag(v.minExclusive)
  && flag(v.integral) && v.min <= v.max;

// Each member of an entry with the test its value must pass; a name ending in "?" may be absent.
const FORMS = {
  document: {
    title: text, 'playing?': flag, 'time?': number, 'timeText?': text, distanceUnit: text,
    settings: 'setting', timeSettings: 'timeSetting', objects: 'object', unlistedObjects: whole,
    traces: 'trace', displays: 'display', views: 'view',
  },
  setting: { parameterId: whole, name: text, meaning: text, unit: text, range, 'value?': numberOrNull },
  timeSetting: { name: text, meaning: text, unit: text, 'value?': number, messages: 'timeMessage' },
  timeMessage: { message: whole, takes: text },
  object: {
    index: whole, name: text, title: text, class: text, kind: text, parent: wholeOrNull, proxy: flag,
    remoteId: wholeOrNull, parameters: 'parameter',
  },
  parameter: {
    kind: whole, name: text, meaning: text, parameterId: wholeOrNull, readable: flag,
    'field?': text, 'unit?': text, 'range?': range, 'value?': numberOrNull, 'firstValue?': numberOrNull,
  },
  trace: {
    index: whole, parameterId: wholeOrNull, name: text, measures: text, component: textOrNull,
    object: textOrNull, unit: text, 'value?': numberOrNull,
  },
  display: { kind: (v) => ['energy', 'distribution', 'graph', 'attractor'].includes(v), message: whole,
    parameterId: whole, shows: text },
  view: { view: whole, name: text, 'camera?': whole },
};

function checkEntry(form, entry, path) {
  if (entry === null || typeof entry !== 'object' || Array.isArray(entry)) throw new TypeError(`${path} is not an object`);
  for (const [key, test] of Object.entries(FORMS[form])) {
    const optional = key.endsWith('?');
    const name = optional ? key.slice(0, -1) : key;
    const value = entry[name];
    if (value === undefined) {
      if (optional) continue;
      throw new TypeError(`${path}.${name} is missing`);
    }
    if (typeof test === 'string') checkList(test, value, `${path}.${name}`);
    else if (!test(value)) throw new TypeError(`${path}.${name} is not as the tree has it: ${JSON.stringify(value)}`);
  }
}

function checkList(form, list, path) {
  if (!Array.isArray(list)) throw new TypeError(`${path} is not a list`);
  list.forEach((entry, i) => checkEntry(form, entry, `${path}[${i}]`));
}

// The tree, when it is of the form above; otherwise a TypeError that names the first member
// that is not. An object's parent is an object listed before it.
export function checkTree(tree) {
  if (tree === null || typeof tree !== 'object') throw new TypeError('the tree is not an object');
  if (tree.schema !== TREE_SCHEMA) throw new TypeError(`the tree's schema is ${tree.schema}, not ${TREE_SCHEMA}`);
  checkList('document', tree.documents, 'documents');
  tree.documents.forEach((doc, d) => doc.objects.forEach((o, i) => {
    if (o.index !== i) throw new TypeError(`documents[${d}].objects[${i}].index is ${o.index}`);
    if (o.parent !== null && !(o.parent < i)) throw new TypeError(`documents[${d}].objects[${i}].parent is not listed before it`);
  }));
  return tree;
}

// The tree of the program that served the page (or of the one at base).
export async function fetchTree(base = '') {
  const reply = await fetch(`${base}${TREE_PATH}`, { cache: 'no-store' });
  if (!reply.ok) throw new Error(`${TREE_PATH}: ${reply.status} ${reply.statusText}`);
  return checkTree(await reply.json());
}

// A record's parameterId as the control's two properties that make it: DocControlID (the
// low half, signed) and IDParamFlags (what is left, in units of 65536).
export function idProperties(parameterId) {
  const low = (parameterId << 16) >> 16;
  return { DocControlID: low, IDParamFlags: (parameterId - low) / 65536 };
}

// Trace k is driven through mode 1 of its number.
export const traceDriveId = (trace) => (1 << 16) | (trace.parameterId & 0xffff);

// Everything in a document a control can reach, as {key, group, label, target}, the target
// saying what a control does with it: {type: "parameter", parameterId, unit, range, firstValue,
// readable, settable, flag} for the objects' parameters, the settings and the traces;
// {type: "time", ...} for a time setting; {type: "action", message} for play, pause, step,
// rewind and clearing the histories; {type: "clock"} for the simulated time; {type: "view",
// view}; {type: "display", message, parameterId, longData}.
export function reachable(doc) {
  const out = [];
  for (const o of doc.objects) {
    if (o.remoteId === null) continue;
    for (const p of o.parameters) {
      if (p.kind === 0) continue;
      const label = `${o.title} (${o.remoteId}): ${p.meaning}`;
      if (!p.field) {
        const isFlag = p.name === 'gravitates';
        out.push({ key: `object ${o.index} ${p.kind}`, group: 'Objects', label,
          target: isFlag ? { type: 'parameter', parameterId: p.parameterId, unit: '', range: { min: 0, max: 1, minExclusive: false, integral: true },
            firstValue: 1, readable: false, settable: true, flag: true }
            : { type: 'action', message: 768, parameterId: p.parameterId } });
        continue;
      }
      out.push({ key: `object ${o.index} ${p.kind}`, group: 'Objects', label, target: {
        type: 'parameter', parameterId: p.parameterId, unit: p.unit, range: p.range, firstValue: p.firstValue,
        readable: p.readable, settable: true, flag: p.range.integral && p.range.min === 0 && p.range.max === 1,
      } });
    }
  }
  for (const t of doc.traces) {
    if (t.parameterId === null) continue;
    out.push({ key: `trace ${t.index}`, group: 'Traces', label: `${t.name} (${t.measures}${t.component ? `, ${t.component}` : ''})`,
      target: { type: 'parameter', parameterId: t.parameterId, driveId: traceDriveId(t), unit: t.unit, range: null,
        firstValue: null, readable: true, settable: true, flag: false, trace: true } });
  }
  for (const s of doc.settings) {
    out.push({ key: `setting ${s.name}`, group: 'Settings', label: s.meaning, target: {
      type: 'parameter', parameterId: s.parameterId, unit: s.unit, range: s.range, firstValue: s.value ?? 1,
      readable: true, settable: true, flag: s.range.integral && s.range.max === 1, setting: true } });
  }
  for (const t of doc.timeSettings) {
    const relative = t.messages.find((m) => m.takes === 'value × first') ?? t.messages[0];
    out.push({ key: `time ${t.name}`, group: 'Time', label: `${t.meaning} (slider: × its first value)`,
      target: { type: 'time', message: relative.message, unit: t.unit } });
  }
  out.push({ key: 'clock', group: 'Time', label: 'Simulated time', target: { type: 'clock' } });
  for (const [name, message] of [['Play', PAGE_MESSAGES.play], ['Pause', PAGE_MESSAGES.pause],
    ['Step (one tick)', PAGE_MESSAGES.step], ['Rewind', 769], ['Clear the histories', 787]]) {
    out.push({ key: `action ${message}`, group: 'Time', label: name, target: { type: 'action', message } });
  }
  for (const v of doc.views) {
    out.push({ key: `view ${v.view}`, group: 'Views', label: v.camera === undefined ? `${v.name} view` : `camera "${v.name}"`,
      target: { type: 'view', view: v.view } });
  }
  doc.displays.forEach((d) => {
    const longData = d.kind === 'distribution' ? 1 : undefined;
    out.push({ key: `display ${d.kind} ${d.parameterId}`, group: 'Displays', label: `${d.kind} display ${d.parameterId}: ${d.shows}`,
      target: { type: 'display', message: d.message, parameterId: d.parameterId, longData } });
  });
  return out;
}

// The widgets that suit a target, in the order a builder offers them.
export function widgetsFor(target) {
  switch (target.type) {
    case 'parameter': {
      const w = [];
      if (target.settable) w.push(target.flag ? 'checkbox' : 'slider');
      if (target.readable) w.push('display');
      if (target.settable && !target.flag) w.push('button');
      return w;
    }
    case 'time': return ['slider'];
    case 'clock': return ['display'];
    case 'action': return ['button'];
    case 'view': return ['view'];
    case 'display': return ['bar'];
    default: return [];
  }
}

const escapeAttribute = (v) => String(v).replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');

function element(attributes, style) {
  const parts = Object.entries(attributes).filter(([, v]) => v !== undefined && v !== null)
    .map(([k, v]) => `${k}="${escapeAttribute(v)}"`);
  if (style) parts.push(`style="${style}"`);
  const lines = [];
  let line = '<klaxo-control';
  for (const part of parts) {
    if (line.length + part.length > 96) {
      lines.push(line);
      line = '   ';
    }
    line += ` ${part}`;
  }
  lines.push(`${line}></klaxo-control>`);
  return lines.join('\n');
}

// The HTML of one control. `choice`: {title (the document's), target, widget, caption, from,
// to (a slider's ends, in the parameter's unit; the slider starts at its first value), name
// (a hosted view's), toolBar (a hosted view's own play controls)}.
export function controlHtml(choice) {
  const { title, target, widget } = choice;
  const link = { CallingExtnApp: 'KlaxoCallsQuarkwell', FileTitle: title };
  const waits = { bTimerActive: 1, bTimerBroadcast: 1, bWantChild: 1 };
  const caption = choice.caption ?? '';
  switch (widget) {
    case 'slider': {
      if (target.type === 'time') {
        // 1.0 at a fifth of its travel, five times at the right; the clicks follow the pace.
        return element({ ...link, SubclassType: 8, DisplayType: target.message, bLogRadius: 1 }, 'width: 240px');
      }
      const id = idProperties(target.trace ? target.driveId : target.parameterId);
      if (target.trace || !number(target.firstValue) || target.firstValue === 0 || !number(choice.to) || choice.to === 0) {
        // Relative to where the value starts: 1.0 at a fifth, five times at the right.
        return element({ ...link, SubclassType: 8, DisplayType: 768, ...id }, 'width: 240px');
      }
      // The thumb's place stands for the value: 0 at the left, the first value where it starts
      // (the record then carries 1.0 for an object's parameter, the value itself for a
      // setting, so that a page that opens changes nothing), about `to` at the right and never
      // below `from`.
      const from = number(choice.from) ? choice.from : 0;
      const start = Math.max(1, Math.min(100, Math.round((100 * target.firstValue) / choice.to)));
      return element({
        ...link, SubclassType: 8, DisplayType: 768, ...id, ControlInitVal: start,
        ControlMinVal: Math.max(0, Math.min(100, Math.ceil((from * start) / target.firstValue - 1e-9))), ControlMaxVal: 100,
        dataScale: target.setting ? target.firstValue : undefined,
      }, 'width: 240px');
    }
    case 'checkbox': {
      const id = idProperties(target.parameterId);
      return element({ ...link, SubclassType: 2, DisplayType: 768, ...id, ControlTitle: caption,
        bCheckBox: target.firstValue ? 1 : undefined });
    }
    case 'button': {
      if (target.type === 'action') {
        const id = target.parameterId === undefined ? {} : idProperties(target.parameterId);
        return element({ ...link, SubclassType: 0, DisplayType: target.message, ...id, ControlTitle: caption || 'Go' });
      }
      // Sets the parameter to floatData times its first value.
      const id = idProperties(target.trace ? target.driveId : target.parameterId);
      return element({ ...link, SubclassType: 0, DisplayType: 768, ...id, floatData: choice.factor ?? 2,
        ControlTitle: caption || `× ${choice.factor ?? 2}` });
    }
    case 'display': {
      if (target.type === 'clock') return element({ ...link, DisplayType: PAGE_MESSAGES.timeReadout }, 'min-width: 8em');
      const id = idProperties(target.parameterId);
      const unit = target.unit ? ` ${target.unit}` : '';
      return element({ ...link, DisplayType: 771, ...id, ControlTitle: unit || undefined }, 'min-width: 8em');
    }
    case 'view':
      return [
        ...(choice.toolBar ? [element({ ...link, DisplayType: 256 + 1 + 8, hidden: '' })] : []),
        element({ ...link, DisplayType: 512, DocControlID: target.view, ViewName: choice.name || `view ${target.view}`,
          ...waits }, 'display: block; width: 480px; height: 360px'),
      ].join('\n');
    case 'bar':
      return element({ ...link, DisplayType: target.message, DocControlID: target.parameterId, longData: target.longData,
        FillColour: '#4f86c6', ...waits }, 'display: block; width: 240px; height: 240px');
    default:
      throw new RangeError(`no widget "${widget}"`);
  }
}
