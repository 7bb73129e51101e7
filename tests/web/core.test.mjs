import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  KlaxoCore, controlValue, fractionAt, initFractionOf, isAction, positionFor, repaintSends,
} from '../../web/klaxo-core.js';
import { BROADCAST, defaultProperties, unpackRecord } from '../../web/klaxo-record.js';

const f32 = Math.fround;
const trackBar = (extra = {}) => ({ ...defaultProperties(), SubclassType: 8, ...extra });

test('track bar values: relative, absolute, exponential and scaled', () => {
  const cases = [
    // [properties, position in track bar units, value]
    [{}, 20, 1.0], [{}, 40, 2.0], [{}, 100, 5.0], [{}, 0, 0.0],
    [{ ControlMinVal: 50 }, 10, 2.5], [{ ControlMaxVal: 60 }, 90, 3.0],
    [{ bControlAbs: true, ControlMinVal: 10, ControlMaxVal: 50 }, 80, f32(0.5)],
    [{ bControlAbs: true, ControlMinVal: 10, ControlMaxVal: 50 }, 5, f32(0.1)],
    [{ bControlExp: true }, 20, 1.0], [{ bControlExp: true, dataScale: 3 }, 20, 3.0],
    [{ bControlExp: true }, 40, f32(Math.exp(f32(f32(0.4 - f32(0.2)) * 7)))],
    [{ bControlExp: true }, 0, f32(Math.exp(-1.4))],
    [{ dataScale: f32(0.5) }, 100, 2.5],
    [{ ControlInitVal: 0 }, 1, 1.0],
    [{ SubclassType: 10 }, 60, 2.0], // vertical: 60 from the top is 0.4 of the travel
  ];
  for (const [extra, position, expected] of cases) {
    const props = trackBar(extra);
    const vertical = (props.SubclassType & 2) !== 0;
    const value = controlValue(props, {
      checked: false, fraction: fractionAt(position, vertical), initFraction: initFractionOf(props.ControlInitVal),
    });
    assert.ok(Math.abs(value - expected) <= 1e-6 * Math.max(1, expected), `${JSON.stringify(extra)} at ${position}: ${value}`);
    assert.equal(value, f32(value), 'a single-precision value');
  }
});

test('check boxes send their limits; other kinds send floatData unscaled', () => {
  for (const type of [2, 3]) {
    const props = { ...defaultProperties(), SubclassType: type, ControlMaxVal: 250, ControlMinVal: -50, dataScale: 9 };
    assert.equal(controlValue(props, { checked: true }), 2.5);
    assert.equal(controlValue(props, { checked: false }), -0.5);
  }
  for (const type of [-1, 0, 1, 4, 7, 12]) {
    const props = { ...defaultProperties(), SubclassType: type, floatData: f32(0.3), dataScale: 9 };
    assert.equal(controlValue(props, { checked: true, fraction: 1, initFraction: 0.2 }), f32(0.3), `type ${type}`);
  }
});

test('the initial fraction is never below 0.01', () => {
  assert.equal(initFractionOf(0), f32(0.01));
  assert.equal(initFractionOf(-20), f32(0.01));
  assert.equal(initFractionOf(1), f32(0.01));
  assert.equal(initFractionOf(35), f32(0.35));
});

test('positions and fractions; vertical track bars count from the top', () => {
  assert.equal(fractionAt(0, true), 1.0);
  assert.equal(fractionAt(100, true), 0.0);
  assert.equal(positionFor(1.0, true), 0);
  assert.equal(positionFor(0.234, false), 23);
  assert.equal(positionFor(0.235, false), 24);
  assert.equal(positionFor(7, false), 100, 'the thumb stays on the bar');
  assert.equal(positionFor(-1, true), 100);
});

test('a repaint sends on a new value, after 999 ms of quiet, or when the clock went back', () => {
  assert.equal(repaintSends(1, undefined, 10, 0), true);
  assert.equal(repaintSends(1, 1, 1999, 1000), false);
  assert.equal(repaintSends(1, 1, 2000, 1000), true);
  assert.equal(repaintSends(2, 1, 1001, 1000), true);
  assert.equal(repaintSends(1, 1, 500, 1000), true);
});

// A control on a fake link: what it discovers and sends, and which events it fires.
function control(extra = {}) {
  const props = { ...defaultProperties(), CallingExtnApp: 'KlaxoCallsQuarkwell', ...extra };
  const log = { discovered: 0, records: [], events: [] };
  let now = 5000;
  const core = new KlaxoCore(props, {
    id: 7,
    port: { discover: () => log.discovered++, send: (bytes) => log.records.push(unpackRecord(bytes)) },
    now: () => now,
    backColour: () => 0x336699,
    hooks: { fire: (name) => log.events.push(name) },
  });
  return { core, props, log, advance: (ms) => { now += ms; } };
}

test('a new control looks for the program, then sends when it answers', () => {
  const { core, log } = control({ SubclassType: 8, DocControlID: 3, FileTitle: 'spring.qw', DisplayType: 768 });
  core.create();
  assert.equal(log.discovered, 1);
  assert.deepEqual(log.events, ['readystatechange', 'readystatechange']);
  assert.equal(core.position, 20);
  core.repaint();
  assert.equal(log.discovered, 2, 'still no program: another look instead of a send');
  assert.equal(log.records.length, 0);

  core.notify(0, 0x10001);
  assert.equal(core.target, 0x10001);
  assert.equal(log.records.length, 1);
  const [record] = log.records;
  assert.equal(record.controlWindow, 7);
  assert.equal(record.messageType, 768);
  assert.equal(record.value, 1.0);
  assert.equal(record.parameterId, 3);
  assert.equal(record.FileTitle, 'spring.qw');
  assert.equal(record.colour, 0x336699);

  core.notify(0, BROADCAST);
  assert.equal(core.target, BROADCAST, 'the document is not open');
  assert.equal(log.records.length, 1);
  core.repaint();
  assert.equal(log.discovered, 3);
});

test('repaints resend only a new value, or the same one after a second', () => {
  const { core, log, advance } = control({ SubclassType: 8 });
  core.create();
  core.notify(0, 1);
  const sent = () => log.records.length;
  core.repaint();
  assert.equal(sent(), 2, 'the first repaint: no repaint has sent for a second');
  advance(999);
  core.repaint();
  assert.equal(sent(), 2);
  advance(1);
  core.repaint();
  assert.equal(sent(), 3);
  core.position = 40;
  core.repaint();
  assert.equal(sent(), 4);
  assert.equal(log.records[3].value, 2.0);
  core.repaint();
  assert.equal(sent(), 4);
});

test('buttons, labels with text and covered controls send nothing when repainted', () => {
  for (const [extra, setup] of [
    [{ SubclassType: 0 }, () => {}],
    [{ SubclassType: 1, bRadioButton: true }, () => {}],
    [{ SubclassType: -1, ControlTitle: ' J' }, (core) => { core.windowText = '12.50'; }],
    [{ SubclassType: -1, DisplayType: 512 }, (core) => { core.covered = true; }],
  ]) {
    const { core, log } = control(extra);
    core.create();
    core.target = 1;
    setup(core);
    core.repaint();
    assert.equal(log.records.length, 0, JSON.stringify(extra));
  }
  const { core, log } = control({ SubclassType: -1 });
  core.create();
  core.target = 1;
  core.repaint();
  assert.equal(log.records.length, 1, 'a label without text asks the program for it');
});

test('clicks: the Click event without a link name, else discovery or a send', () => {
  const plain = control({ SubclassType: 0, CallingExtnApp: '' });
  plain.core.click();
  assert.deepEqual(plain.log.events, ['click']);
  assert.equal(plain.log.discovered + plain.log.records.length, 0);

  const { core, log } = control({ SubclassType: 2, ControlMaxVal: 100, ControlMinVal: 0 });
  core.click();
  assert.equal(log.discovered, 1);
  core.target = 1;
  core.setChecked(true);
  core.click();
  assert.equal(log.records.at(-1).value, 1.0);
  assert.deepEqual(log.events, []);
});

test('SendRequMessage sends RequMessageType, or looks for the program first', () => {
  const { core, log } = control({ RequMessageType: 769, DisplayType: 771 });
  assert.equal(core.sendRequMessage(), true);
  assert.equal(log.discovered, 1);
  core.target = 1;
  core.sendRequMessage();
  assert.equal(log.records[0].messageType, 769);
});

test('a rewind resets check boxes and track bars; the others, or a kept state, send again', () => {
  const check = control({ SubclassType: 2, bCheckBox: true });
  check.core.create();
  check.core.target = 1;
  check.core.setChecked(false);
  check.core.notify(-1, -1);
  assert.equal(check.core.checked, true);
  assert.equal(check.log.records.length, 0);

  const track = control({ SubclassType: 9, ControlInitVal: 30 });
  track.core.create();
  track.core.target = 1;
  track.core.position = 90;
  track.core.notify(-1, -1);
  assert.equal(track.core.position, 30);
  assert.equal(track.log.records.length, 0);

  for (const extra of [{ SubclassType: 9, bDontResetOnRewind: true }, { SubclassType: -1 }]) {
    const other = control(extra);
    other.core.create();
    other.core.target = 1;
    other.core.position = 90;
    other.core.notify(-1, -1);
    assert.equal(other.log.records.length, 1, JSON.stringify(extra));
    if (extra.SubclassType === 9) assert.equal(other.core.position, 90);
  }
});

test('the program moves a track bar: relative to the start, or absolute', () => {
  const relative = control({ SubclassType: 8 });
  relative.core.create();
  relative.core.position = 70;
  relative.core.notify(32767, -2);
  assert.equal(relative.core.position, 20, 'the unchanged value 1.0 puts the thumb at the start');
  relative.core.notify(Math.trunc(2.5 * 32767), -2);
  assert.equal(relative.core.position, 50);
  assert.equal(relative.log.records.length, 0);

  const absolute = control({ SubclassType: 10, bControlAbs: true });
  absolute.core.create();
  absolute.core.notify(Math.trunc(0.75 * 32767), -2);
  assert.equal(absolute.core.position, 25, '0.75 of a vertical bar is a quarter from the top');

  const box = control({ SubclassType: 2 });
  box.core.notify(32767, -2);
  assert.equal(box.core.position, 0, 'only track bars follow');
});

test('the program switches IDParamFlags and hears the new id at once', () => {
  const { core, log, props } = control({ SubclassType: 8, DocControlID: 5, IDParamFlags: 1 });
  core.create();
  core.target = 1;
  core.notify(3, -3);
  assert.equal(props.IDParamFlags, 3);
  assert.equal(log.records[0].parameterId, 5 + 3 * 65536);
});

test('the timer fires Timer, or talks to the program until its window is placed', () => {
  const event = control({ bTimerActive: true });
  assert.equal(event.core.tick(), true);
  assert.deepEqual(event.log.events, ['timer']);

  const wanting = control({ bTimerActive: true, bTimerBroadcast: true, bWantChild: true, DisplayType: 512 });
  wanting.core.tick();
  assert.equal(wanting.log.discovered, 1);
  wanting.core.target = 1;
  wanting.core.tick();
  assert.equal(wanting.log.records.length, 1);
  wanting.core.covered = true;
  wanting.core.tick();
  assert.equal(wanting.log.records.length, 1, 'the view is in: no more requests');
  assert.deepEqual(wanting.log.events, []);

  const quiet = control({ bTimerActive: true, bTimerBroadcast: true });
  quiet.core.target = 1;
  quiet.core.tick();
  assert.equal(quiet.log.records.length, 0, 'without bWantChild nothing is sent');

  const stopped = control({ bTimerActive: false });
  assert.equal(stopped.core.tick(), false);
});

// A page that opens, reloads or finds the program again must not rewind the teacher's world or
// run a command on it: only what a control shows goes out by itself.
test('an action goes out only on a click; what a control shows, whenever it comes online', () => {
  const cases = [
    // [properties, an action]
    [{ SubclassType: 0, DisplayType: 769 }, true], // a Rewind button
    [{ SubclassType: 0, DisplayType: 768, DocControlID: 1, IDParamFlags: 0x2000 }, true], // delete an object
    [{ SubclassType: 0, DisplayType: 777, floatData: 4 }, true], // a "fast" button
    [{ SubclassType: 1, DisplayType: 513, DocControlID: 2 }, true], // a "Top view" button
    [{ SubclassType: 0, DisplayType: 787 }, true],
    [{ SubclassType: 2, DisplayType: 769 }, true], // a check box that rewinds
    [{ SubclassType: 0, DisplayType: 790 }, true], // Play
    [{ SubclassType: 2, DisplayType: 790 }, true], // a check box that plays and pauses
    [{ SubclassType: 0, DisplayType: 791 }, true], // Pause
    [{ SubclassType: 0, DisplayType: 792 }, true], // Step
    [{ SubclassType: -1, DisplayType: 793 }, false], // the time readout
    [{ SubclassType: 0, DisplayType: 794 }, false], // a read-back asks for nothing to change
    [{ SubclassType: 0, DisplayType: 265 }, false], // asks for the view's tool bar
    [{ SubclassType: 0, DisplayType: 512 }, false],
    [{ SubclassType: 0, DisplayType: 1 }, false],
    [{ SubclassType: 0, DisplayType: 771 }, false],
    [{ SubclassType: 2, DisplayType: 768, DocControlID: -10 }, false], // a check box's state
    [{ SubclassType: 8, DisplayType: 777 }, false], // a speed slider's position
    [{ SubclassType: 1, bRadioButton: true, DisplayType: 768 }, false],
    [{ SubclassType: -1, DisplayType: 771 }, false],
  ];
  for (const [extra, action] of cases) {
    const what = JSON.stringify(extra);
    const { core, log, props } = control({ bTimerActive: true, bTimerBroadcast: true, bWantChild: true, ...extra });
    assert.equal(isAction(props, props.DisplayType), action, what);
    core.create();
    core.notify(0, 1); // the program answers
    core.notify(-1, -1); // and rewinds
    core.notify(2, -3); // and switches the control's group
    core.repaint();
    core.tick();
    assert.equal(log.records.length === 0, action, what);
    if (!action) continue;
    core.click();
    assert.equal(log.records.length, 1, what);
    assert.equal(log.records[0].messageType, props.DisplayType, what);
  }
});

test('a click before the program answers waits for the answer, but not for a program that comes back', () => {
  const { core, log } = control({ SubclassType: 0, DisplayType: 769 });
  core.create();
  core.click();
  assert.equal(log.records.length, 0);
  assert.equal(log.discovered, 2);
  core.notify(0, 1);
  assert.equal(log.records.length, 1, 'the click is done once the program answers');
  core.notify(0, 1);
  assert.equal(log.records.length, 1, 'once');

  core.lost();
  core.click();
  core.lost();
  core.notify(0, 1);
  assert.equal(log.records.length, 1, 'the link went down in between');
});

test('a lost link forgets the program and the placed view', () => {
  const { core, log } = control({ SubclassType: -1 });
  core.target = 1;
  core.covered = true;
  core.lost();
  core.repaint();
  assert.equal(core.target, BROADCAST);
  assert.equal(log.discovered, 1);
});

test('a refused record outlines the control until the next one is taken; a lost link forgets it', () => {
  const heard = [];
  const { core } = control({ SubclassType: 8, DisplayType: 768, DocControlID: 99, IDParamFlags: 16 });
  core.hooks.error = (e) => heard.push(['error', e]);
  core.hooks.cleared = () => heard.push(['cleared']);
  const refusal = { type: 'error', message: 768, error: 'no-object', reason: 'no such object',
    text: 'no object with remote id 99 answers parameter kind 16' };
  core.hear(refusal);
  assert.deepEqual(core.error, { error: 'no-object', reason: 'no such object', text: refusal.text, message: 768 });
  core.hear({ type: 'cleared' });
  core.hear({ type: 'cleared' });
  assert.equal(core.error, null);
  core.hear({ type: 'error', message: 512, error: 'no-document', reason: 'no open document has that name' });
  assert.equal(core.error.text, 'no open document has that name', 'the reason stands in for a missing text');
  core.lost();
  assert.equal(core.error, null);
  assert.deepEqual(heard.map((h) => h[0]), ['error', 'cleared', 'error', 'cleared']);
  core.hear({ type: 'something new' });
  assert.equal(heard.length, 4, 'a message of a kind it does not know changes nothing');
});

test('a read-back waits for the program, then resolves with the value or rejects with the error', async () => {
  const { core, log } = control({ DisplayType: 771, DocControlID: 2, IDParamFlags: 16, ScaleView: 1 });
  core.create();
  const first = core.readValue();
  assert.equal(log.records.length, 0, 'before the program answers, it only looks for it');
  core.notify(0, 1);
  const reads = log.records.filter((r) => r.messageType === 794);
  assert.equal(reads.length, 1);
  assert.equal(reads[0].parameterId, (16 << 16) | 2);
  core.hear({ type: 'value', parameterId: reads[0].parameterId, value: 0.8 });
  assert.equal(await first, 0.8);

  const missing = core.readValue();
  core.hear({ type: 'value', value: null });
  assert.equal(await missing, null);

  const refused = core.readValue();
  core.hear({ type: 'error', message: 794, error: 'no-object', reason: 'nothing answers the parameter' });
  await assert.rejects(refused, /nothing answers/);

  const cut = core.readValue();
  core.lost();
  await assert.rejects(cut, /not running/);
});
