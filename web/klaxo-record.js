// The control's properties and the two frames it exchanges with Qwell: the 168-byte control
// record and the 12-byte notification {control id, wParam, lParam}. No DOM here, so that the
// tests and the element share one packing.

export const RECORD_SIZE = 168;
export const NOTIFICATION_SIZE = 12;

// The target of a control that has not found the program yet.
export const BROADCAST = 0xffff;

// Every persistent property in dispatch order, with its type and default.
export const PROPERTIES = [
  ['FillColour', 'colour', 0xf0f0f0],
  ['bUseFillColour', 'bool', true],
  ['ControlTitle', 'string', ''],
  ['ViewName', 'string', ''],
  ['ScaleView', 'r4', 1.0],
  ['bDontResetOnRewind', 'bool', false],
  ['bCheckBox', 'bool', false],
  ['bLogRadius', 'bool', false],
  ['propRadius', 'r4', 1.0],
  ['propRadius2', 'r4', 1.0],
  ['ArrowMax', 'r4', 100.0],
  ['LogScale', 'r4', 0.25],
  ['bReadArrowLog', 'bool', false],
  ['bDrawOrbits', 'bool', true],
  ['bRedraw', 'bool', true],
  ['bControlExp', 'bool', false],
  ['ExpProp', 'r4', 7.0],
  ['bShowPlanetDetail', 'bool', true],
  ['bShowPlanetAxis', 'bool', true],
  ['bShowPlanetShadow', 'bool', true],
  ['bShowPlanetLatLong', 'bool', true],
  ['bControlAbs', 'bool', false],
  ['dataScale', 'r4', 1.0],
  ['ControlMaxVal', 'i2', 100],
  ['bRadioButton', 'bool', false],
  ['ApplFileExt', 'string', ''],
  ['ApplFileName', 'string', ''],
  ['bDrawLabels', 'bool', true],
  ['nWindowWidth', 'i2', 0],
  ['fontSize', 'i2', 8],
  ['bWindowHeight', 'bool', false],
  ['floatData', 'r4', 1.0],
  ['longData', 'i4', 1],
  ['bTimerBroadcast', 'bool', false],
  ['bWantChild', 'bool', false],
  ['CircleShape', 'bool', true],
  ['DisplayType', 'i2', -1],
  ['CallingExtnApp', 'string', ''],
  ['FileTitle', 'string', ''],
  ['bUseBGColour', 'bool', true],
  ['CustomColour', 'colour', 0xffffff],
  ['bUseCustomColour', 'bool', false],
  ['SubclassType', 'i2', -1],
  ['DocControlID', 'i2', 0],
  ['ControlInitVal', 'i2', 20],
  ['IDParamFlags', 'i2', 0],
  ['ControlMinVal', 'i2', 0],
  ['RequMessageType', 'i2', -1],
  ['bTimerActive', 'bool', false],
  ['TimerMillisec', 'i4', 1000],
].map(([name, type, fallback]) => ({ name, type, fallback }));

export function defaultProperties() {
  return Object.fromEntries(PROPERTIES.map((p) => [p.name, p.fallback]));
}

const INTEGER_TEXT = /^[+-]?(0x[0-9a-f]+|\d+)$/i;

function integerIn(name, value, lo, hi) {
  let n = value;
  if (typeof value === 'string') {
    const text = value.trim();
    if (!INTEGER_TEXT.test(text)) throw new RangeError(`${name}: "${value}" is not a whole number`);
    n = text.startsWith('-') ? -Number(text.slice(1)) : Number(text.replace(/^\+/, ''));
  }
  if (typeof n === 'boolean') n = Number(n);
  if (!Number.isInteger(n) || n < lo || n > hi) {
    throw new RangeError(`${name}: ${value} is not a whole number from ${lo} to ${hi}`);
  }
  return n;
}

// "#rrggbb" is the page's way to write a colour; the record wants 0x00BBGGRR.
function colourValue(name, value) {
  if (typeof value === 'string' && /^#[0-9a-f]{6}$/i.test(value.trim())) {
    const rgb = parseInt(value.trim().slice(1), 16);
    return ((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >> 16);
  }
  return integerIn(name, value, 0, 0xffffff);
}

function boolValue(name, value) {
  if (typeof value === 'boolean') return value;
  if (typeof value === 'number' && Number.isFinite(value)) return value !== 0;
  const text = String(value).trim().toLowerCase();
  // A bare attribute (<klaxo-control bcheckbox>) reads as set.
  if (text === '' || text === 'true' || text === 'yes') return true;
  if (text === 'false' || text === 'no') return false;
  if (INTEGER_TEXT.test(text)) return Number(text) !== 0;
  throw new RangeError(`${name}: "${value}" is not 0, 1, true or false`);
}

function floatValue(name, value) {
  const n = typeof value === 'string' && value.trim() !== '' ? Number(value) : value;
  if (typeof n !== 'number' || !Number.isFinite(n) || Math.abs(Math.fround(n)) === Infinity) {
    throw new RangeError(`${name}: "${value}" is not a finite number`);
  }
  return Math.fround(n);
}

// Turns a page's value for a property into the property's own type; throws a RangeError that
// names the property and what it takes, so that a bad value never replaces a good one.
export function coerceProperty(property, value) {
  const { name, type } = property;
  switch (type) {
    case 'bool': return boolValue(name, value);
    case 'i2': return integerIn(name, value, -32768, 32767);
    case 'i4': return integerIn(name, value, -2147483648, 2147483647);
    case 'r4': return floatValue(name, value);
    case 'colour': return colourValue(name, value);
    case 'port': return integerIn(name, value, 1, 65535);
    default: return String(value);
  }
}

// Field layout of the control record, little-endian. Bytes 158 and 159 are never written.
export const RECORD_FIELDS = [
  ['controlWindow', 0, 'u32'],
  ['messageType', 4, 'i32'],
  ['FileTitle', 8, 'text'],
  ['colour', 40, 'u32'],
  ['bUseBGColour', 44, 'bool'],
  ['value', 48, 'f32'],
  ['parameterId', 52, 'i32'],
  ['FillColour', 56, 'u32'],
  ['bUseFillColour', 60, 'bool'],
  ['ScaleView', 64, 'f32'],
  ['ViewName', 68, 'text'],
  ['bLogRadius', 100, 'bool'],
  ['propRadius', 104, 'f32'],
  ['propRadius2', 108, 'f32'],
  ['ArrowMax', 112, 'f32'],
  ['LogScale', 116, 'f32'],
  ['bDrawOrbits', 120, 'bool'],
  ['bRedraw', 124, 'bool'],
  ['bReadArrowLog', 128, 'bool'],
  ['bShowPlanetDetail', 132, 'bool'],
  ['bShowPlanetAxis', 136, 'bool'],
  ['bShowPlanetShadow', 140, 'bool'],
  ['bShowPlanetLatLong', 144, 'bool'],
  ['bDrawLabels', 148, 'bool'],
  ['bWindowHeight', 152, 'bool'],
  ['nWindowWidth', 156, 'i16'],
  ['floatData', 160, 'f32'],
  ['longData', 164, 'i32'],
].map(([name, offset, type]) => ({ name, offset, type }));

const TEXT_BYTES = 32;

// The program's strings are 8-bit: a character beyond Latin-1 goes as "?", and a text keeps
// its first 31 characters and a NUL.
function writeText(bytes, offset, text) {
  const chars = Array.from(String(text)).slice(0, TEXT_BYTES - 1);
  chars.forEach((c, i) => {
    const code = c.codePointAt(0);
    bytes[offset + i] = code < 256 ? code : 0x3f;
  });
}

function readText(bytes, offset) {
  let text = '';
  for (let i = 0; i < TEXT_BYTES && bytes[offset + i] !== 0; i++) {
    text += String.fromCharCode(bytes[offset + i]);
  }
  return text;
}

// Packs record fields (by their record names) into the 168 bytes Qwell reads.
export function packRecord(fields) {
  const bytes = new Uint8Array(RECORD_SIZE);
  const view = new DataView(bytes.buffer);
  for (const { name, offset, type } of RECORD_FIELDS) {
    const value = fields[name];
    switch (type) {
      case 'u32': view.setUint32(offset, value >>> 0, true); break;
      case 'i32': view.setInt32(offset, value | 0, true); break;
      case 'i16': view.setInt16(offset, value, true); break;
      case 'bool': view.setInt32(offset, value ? 1 : 0, true); break;
      case 'f32': view.setFloat32(offset, value, true); break;
      case 'text': writeText(bytes, offset, value); break;
    }
  }
  return bytes;
}

export function unpackRecord(bytes) {
  if (bytes.length !== RECORD_SIZE) throw new RangeError(`a record has ${RECORD_SIZE} bytes, not ${bytes.length}`);
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const fields = {};
  for (const { name, offset, type } of RECORD_FIELDS) {
    switch (type) {
      case 'u32': fields[name] = view.getUint32(offset, true); break;
      case 'i32': fields[name] = view.getInt32(offset, true); break;
      case 'i16': fields[name] = view.getInt16(offset, true); break;
      case 'bool': fields[name] = view.getInt32(offset, true); break;
      case 'f32': fields[name] = view.getFloat32(offset, true); break;
      case 'text': fields[name] = readText(bytes, offset); break;
    }
  }
  return fields;
}

// What a control writes into its record on a send: every field comes from its properties,
// except its own id, the message type, the value it computed and its background colour.
export function recordFields(props, { controlWindow, messageType, value, backColour }) {
  return {
    controlWindow,
    messageType,
    FileTitle: props.FileTitle,
    colour: props.bUseCustomColour ? props.CustomColour : backColour,
    bUseBGColour: props.bUseBGColour,
    value,
    parameterId: props.DocControlID + props.IDParamFlags * 65536,
    FillColour: props.FillColour,
    bUseFillColour: props.bUseFillColour,
    ScaleView: props.ScaleView,
    ViewName: props.ViewName,
    bLogRadius: props.bLogRadius,
    propRadius: props.propRadius,
    propRadius2: props.propRadius2,
    ArrowMax: props.ArrowMax,
    LogScale: props.LogScale,
    bDrawOrbits: props.bDrawOrbits,
    bRedraw: props.bRedraw,
    bReadArrowLog: props.bReadArrowLog,
    bShowPlanetDetail: props.bShowPlanetDetail,
    bShowPlanetAxis: props.bShowPlanetAxis,
    bShowPlanetShadow: props.bShowPlanetShadow,
    bShowPlanetLatLong: props.bShowPlanetLatLong,
    bDrawLabels: props.bDrawLabels,
    bWindowHeight: props.bWindowHeight,
    nWindowWidth: props.nWindowWidth,
    floatData: props.floatData,
    longData: props.longData,
  };
}

export function packNotification(controlId, wParam, lParam) {
  const bytes = new Uint8Array(NOTIFICATION_SIZE);
  const view = new DataView(bytes.buffer);
  view.setUint32(0, controlId >>> 0, true);
  view.setInt32(4, wParam | 0, true);
  view.setInt32(8, lParam | 0, true);
  return bytes;
}

export function unpackNotification(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  return { controlId: view.getUint32(0, true), wParam: view.getInt32(4, true), lParam: view.getInt32(8, true) };
}

// A CSS colour as the computed style gives it ("rgb(r, g, b)" or "rgba(...)") as 0x00BBGGRR;
// null for one that is fully transparent.
export function colourFromCss(text) {
  const m = /^rgba?\(\s*(\d+)[,\s]+(\d+)[,\s]+(\d+)(?:[,\s/]+([\d.]+%?))?\s*\)$/.exec(text ?? '');
  if (!m) return null;
  if (m[4] !== undefined && parseFloat(m[4]) === 0) return null;
  return Number(m[1]) | (Number(m[2]) << 8) | (Number(m[3]) << 16);
}

export function colourToCss(colour) {
  const rgb = ((colour & 0xff) << 16) | (colour & 0xff00) | ((colour >> 16) & 0xff);
  return `#${rgb.toString(16).padStart(6, '0')}`;
}
