import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import {
  PROPERTIES, RECORD_SIZE, coerceProperty, colourFromCss, defaultProperties, packNotification,
  packRecord, recordFields, unpackNotification, unpackRecord,
} from '../../web/klaxo-record.js';

const property = (name) => PROPERTIES.find((p) => p.name === name);
const f32 = Math.fround;

function sampleFields() {
  const props = defaultProperties();
  Object.assign(props, {
    FileTitle: 'balls1.qw', ViewName: 'camera', DocControlID: 7, IDParamFlags: 4, ScaleView: f32(2.5),
    bUseCustomColour: true, CustomColour: 0x123456, nWindowWidth: -300, longData: -9, floatData: f32(0.1),
    bWindowHeight: true, bDrawOrbits: false,
  });
  return recordFields(props, { controlWindow: 0xdeadbeef, messageType: 768, value: f32(1.5), backColour: 0xabcdef });
}

test('a record puts every field at its offset, little-endian', () => {
  const bytes = packRecord(sampleFields());
  assert.equal(bytes.length, RECORD_SIZE);
  const view = new DataView(bytes.buffer);
  assert.equal(view.getUint32(0, true), 0xdeadbeef);
  assert.equal(view.getInt32(4, true), 768);
  assert.equal(Buffer.from(bytes.subarray(8, 18)).toString('latin1'), 'balls1.qw\0');
  assert.equal(view.getUint32(40, true), 0x123456, 'the custom colour, not the background');
  assert.equal(view.getInt32(44, true), 1);
  assert.equal(view.getFloat32(48, true), 1.5);
  assert.equal(view.getInt32(52, true), 7 + 4 * 65536);
  assert.equal(view.getUint32(56, true), 0xf0f0f0);
  assert.equal(view.getFloat32(64, true), 2.5);
  assert.equal(Buffer.from(bytes.subarray(68, 75)).toString('latin1'), 'camera\0');
  assert.equal(view.getFloat32(112, true), 100);
  assert.equal(view.getFloat32(116, true), 0.25);
  assert.equal(view.getInt32(120, true), 0);
  assert.equal(view.getInt32(152, true), 1);
  assert.equal(view.getInt16(156, true), -300);
  assert.deepEqual([...bytes.subarray(158, 160)], [0, 0]);
  assert.equal(view.getFloat32(160, true), f32(0.1));
  assert.equal(view.getInt32(164, true), -9);
  assert.deepEqual(unpackRecord(bytes), { ...sampleFields(), bUseBGColour: 1, bUseFillColour: 1,
    bLogRadius: 0, bDrawOrbits: 0, bRedraw: 1, bReadArrowLog: 0, bShowPlanetDetail: 1, bShowPlanetAxis: 1,
    bShowPlanetShadow: 1, bShowPlanetLatLong: 1, bDrawLabels: 1, bWindowHeight: 1 });
});

test('texts keep 31 characters and a NUL; characters beyond Latin-1 go as "?"', () => {
  const fields = { ...sampleFields(), FileTitle: 'x'.repeat(40), ViewName: 'Größe→∞' };
  const bytes = packRecord(fields);
  assert.deepEqual([...bytes.subarray(8, 40)], [...Array(31).fill(0x78), 0]);
  assert.equal(unpackRecord(bytes).ViewName, 'Größe??');
});

test('the parameter id sums its halves in 32 bits, each sign-extended', () => {
  const props = defaultProperties();
  const id = (doc, flags) => {
    Object.assign(props, { DocControlID: doc, IDParamFlags: flags });
    const fields = recordFields(props, { controlWindow: 1, messageType: -1, value: 0, backColour: 0 });
    return new DataView(packRecord(fields).buffer).getInt32(52, true);
  };
  assert.equal(id(-100, 2), 0x1ff9c, 'a negative low half borrows from the high half');
  assert.equal(id(-1, 0), -1);
  assert.equal(id(32767, 32767), 0x7fff7fff);
  assert.equal(id(-32768, -32768), 0x7fff8000, 'the sum wraps in 32 bits');
});

test('the record takes the background colour unless a custom colour is asked for', () => {
  const props = defaultProperties();
  const fields = recordFields(props, { controlWindow: 1, messageType: -1, value: 0, backColour: 0x00ff00 });
  assert.equal(fields.colour, 0x00ff00);
  assert.equal(fields.messageType, -1);
});

test('a notification is three 32-bit numbers', () => {
  const bytes = packNotification(42, -1, -2);
  assert.deepEqual([...bytes], [42, 0, 0, 0, 255, 255, 255, 255, 254, 255, 255, 255]);
  assert.deepEqual(unpackNotification(bytes), { controlId: 42, wParam: -1, lParam: -2 });
});

test('the defaults', () => {
  const props = defaultProperties();
  assert.equal(props.SubclassType, -1);
  assert.equal(props.DisplayType, -1);
  assert.equal(props.ControlInitVal, 20);
  assert.equal(props.TimerMillisec, 1000);
  assert.equal(props.FillColour, 0xf0f0f0);
  assert.equal(props.CustomColour, 0xffffff);
  assert.equal(props.ExpProp, 7);
  assert.equal(props.ArrowMax, 100);
  assert.equal(props.LogScale, 0.25);
  assert.equal(props.CircleShape, true);
});

test('page values become the property types; bad ones are refused with the property named', () => {
  const accepted = [
    ['SubclassType', '9', 9], ['SubclassType', ' -1 ', -1], ['DocControlID', '0x7fff', 32767],
    ['bCheckBox', '1', true], ['bCheckBox', '', true], ['bCheckBox', 'false', false], ['bCheckBox', 0, false],
    ['bUseBGColour', '-1', true], ['ScaleView', '0.1', f32(0.1)], ['ScaleView', 3, 3],
    ['CustomColour', '#ff8000', 0x0080ff], ['CustomColour', '255', 255], ['TimerMillisec', '250', 250],
    ['FileTitle', 42, '42'],
  ];
  for (const [name, value, expected] of accepted) {
    assert.equal(coerceProperty(property(name), value), expected, `${name} = ${JSON.stringify(value)}`);
  }
  const refused = [
    ['SubclassType', '40000'], ['SubclassType', '2.5'], ['SubclassType', 'abc'], ['DocControlID', -32769],
    ['bCheckBox', 'maybe'], ['ScaleView', 'x'], ['ScaleView', ''], ['ScaleView', 1e39], ['ScaleView', NaN],
    ['CustomColour', '#ff80'], ['CustomColour', 0x1000000], ['longData', 2 ** 31],
  ];
  for (const [name, value] of refused) {
    assert.throws(() => coerceProperty(property(name), value), (e) => e instanceof RangeError && e.message.startsWith(name),
      `${name} = ${JSON.stringify(value)}`);
  }
  const port = { name: 'link-port', type: 'port' };
  assert.equal(coerceProperty(port, '47800'), 47800);
  assert.throws(() => coerceProperty(port, '0'), RangeError);
  assert.throws(() => coerceProperty(port, '65536'), RangeError);
});

test('a CSS colour becomes 0x00BBGGRR; a transparent one is none', () => {
  assert.equal(colourFromCss('rgb(255, 128, 0)'), 0x0080ff);
  assert.equal(colourFromCss('rgba(1, 2, 3, 0.5)'), 0x030201);
  assert.equal(colourFromCss('rgba(0, 0, 0, 0)'), null);
  assert.equal(colourFromCss('transparent'), null);
});

// The link server's tests read the same files: both sides agree on every byte.
const fixtures = new URL('../fixtures/records/', import.meta.url);
test('the shared record fixtures', () => {
  const { recordSize, records } = JSON.parse(readFileSync(new URL('records.json', fixtures)));
  assert.equal(recordSize, RECORD_SIZE);
  for (const { name, file, refused, fields } of records) {
    const expected = readFileSync(new URL(file, fixtures));
    const packed = Buffer.from(packRecord(fields));
    if (refused === 'text without NUL') {
      // A text fills its 32 bytes only in a forged record: the control always ends it.
      assert.equal(packed[39], 0, name);
      assert.equal(packed[99], 0, name);
      continue;
    }
    assert.deepEqual(packed, expected, name);
  }
});
