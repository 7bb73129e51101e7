import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { controlValue, fractionAt, initFractionOf } from '../../web/klaxo-core.js';
import { PROPERTIES, coerceProperty, defaultProperties } from '../../web/klaxo-record.js';
import { checkTree, controlHtml, idProperties, reachable, traceDriveId, widgetsFor } from '../../web/klaxo-tree.js';

// The runner prints a file's tree as the program publishes it; ctest names it.
const SIM = process.env.QWELL_SIM;
const worldCount = 23;

function treeOf(world) {
  const dir = mkdtempSync(join(tmpdir(), 'klaxo-tree-'));
  try {
    const file = join(dir, `w${world}.qw`);
    execFileSync(SIM, ['new', String(world), '-o', file]);
    return JSON.parse(execFileSync(SIM, ['tree', file], { encoding: 'utf8' }));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const objectNamed = (doc, title) => doc.objects.find((o) => o.title === title);
const parameter = (o, name) => o.parameters.find((p) => p.name === name);

test('every built-in world publishes a tree of the form pages read', { skip: !SIM && 'QWELL_SIM names no runner' }, () => {
  for (let world = 0; world < worldCount; world++) {
    const tree = treeOf(world);
    assert.doesNotThrow(() => checkTree(tree), `world ${world}`);
    const [doc] = tree.documents;
    for (const o of doc.objects) {
      for (const p of o.parameters) {
        assert.equal(p.parameterId, o.remoteId === null ? null : (p.kind << 16) | o.remoteId, `${o.title} ${p.name}`);
        if (p.value !== undefined && p.value !== null) {
          assert.ok(p.value >= p.range.min && p.value <= p.range.max, `${o.title}'s ${p.name} lies in its range`);
        }
      }
    }
    doc.traces.forEach((t, k) => assert.equal(t.parameterId, -100 - k));
    assert.ok(reachable(doc).every((r) => widgetsFor(r.target).length > 0), `world ${world}: every entry has a widget`);
  }
});

test('the worlds lessons steer name what they steer', { skip: !SIM && 'QWELL_SIM names no runner' }, () => {
  const [balls] = treeOf(0).documents;
  const gravity = objectNamed(balls, 'gravity');
  assert.equal(gravity.remoteId, 1);
  assert.deepEqual([parameter(gravity, 'acceleration').value, parameter(gravity, 'acceleration').unit], [10, 'm/s²']);
  const floor = objectNamed(balls, 'floor');
  assert.deepEqual([floor.remoteId, floor.proxy, floor.class], [2, false, 'CQWSimplePlane']);
  assert.deepEqual(parameter(floor, 'elasticity').range, { min: 0, max: 1, minExclusive: false, integral: false });
  assert.equal(parameter(floor, 'elasticity').firstValue, 1);
  assert.deepEqual(balls.traces.slice(0, 2).map((t) => [t.name, t.measures, t.object, t.unit]), [
    ['height of the top ball', 'Displacement', 'top ball', 'm'], ['kinetic energy', 'Kinetic energy', 'world', 'J']]);

  const [solar] = treeOf(5).documents;
  const planets = ['Mercury', 'Venus', 'Earth', 'Mars', 'Jupiter', 'Saturn', 'Uranus', 'Neptune', 'Pluto'];
  assert.deepEqual(solar.traces.slice(0, 9).map((t) => [t.name, t.component, t.unit]),
    planets.map((p) => [`${p} distance`, 'length', 'm']));
  assert.equal(objectNamed(solar, 'Sun').remoteId, 1);

  for (const world of [19, 20, 21]) {
    const names = treeOf(world).documents[0].traces.map((t) => [t.name, t.unit]);
    assert.deepEqual(names.slice(1, 3), [['temp', 'J'], ['pressure', 'Pa']], `world ${world}`);
  }
});

test('a tree not of the form is refused, naming where', () => {
  const doc = () => ({
    title: 'a.qw', distanceUnit: 'm', settings: [], timeSettings: [], unlistedObjects: 0, traces: [], displays: [], views: [],
    objects: [{ index: 0, name: '', title: 'world', class: 'CQWCompoundObject', kind: 'world', parent: null, proxy: false,
      remoteId: null, parameters: [] }],
  });
  assert.doesNotThrow(() => checkTree({ schema: 1, documents: [doc()] }));
  const cases = [
    [(t) => { t.schema = 2; }, /schema is 2/],
    [(t) => { delete t.documents[0].title; }, /documents\[0\]\.title is missing/],
    [(t) => { t.documents[0].objects[0].remoteId = '1'; }, /objects\[0\]\.remoteId is not/],
    [(t) => { t.documents[0].objects[0].parent = 0; }, /parent is not listed before it/],
    [(t) => { t.documents[0].objects[0].index = 3; }, /index is 3/],
    [(t) => { t.documents[0].traces = {}; }, /traces is not a list/],
    [(t) => { t.documents[0].displays.push({ kind: 'clock', message: 0, parameterId: 0, shows: '' }); }, /displays\[0\]\.kind/],
    [(t) => { t.documents[0].settings.push({ parameterId: -1, name: 'x', meaning: '', unit: '', range: { min: 1, max: 0, minExclusive: false, integral: false } }); }, /range/],
  ];
  for (const [spoil, message] of cases) {
    const tree = { schema: 1, documents: [doc()] };
    spoil(tree);
    assert.throws(() => checkTree(tree), message);
  }
});

test("a control's two id properties make the parameter id back", () => {
  for (const id of [1, (16 << 16) | 2, (1 << 16) | 5, -1, -10, -101, traceDriveId({ parameterId: -101 }), (0x2000 << 16) | 7]) {
    const { DocControlID, IDParamFlags } = idProperties(id);
    assert.ok(DocControlID >= -32768 && DocControlID <= 32767 && IDParamFlags >= -32768 && IDParamFlags <= 32767);
    assert.equal((DocControlID + IDParamFlags * 65536) | 0, id | 0);
  }
  assert.deepEqual(idProperties(traceDriveId({ parameterId: -101 })), { DocControlID: -101, IDParamFlags: 2 });
});

// The properties the HTML of a control gives it, read as the element reads its attributes.
function propsOf(html) {
  const props = defaultProperties();
  const byName = new Map(PROPERTIES.map((p) => [p.name.toLowerCase(), p]));
  for (const [, name, value] of html.matchAll(/(\w+)="([^"]*)"/g)) {
    const property = byName.get(name.toLowerCase());
    if (property) props[property.name] = coerceProperty(property, value);
  }
  return props;
}

test("a builder's slider starts where its parameter is and takes it from there to its right end", () => {
  const cases = [
    // [first value, from, to, a setting]
    [10, 0, 20, false], [0.8, 0, 1, false], [200, 50, 600, false], [1, 0.1, 4, true],
  ];
  for (const [firstValue, from, to, setting] of cases) {
    const target = { type: 'parameter', parameterId: (16 << 16) | 2, unit: '', range: null, firstValue, setting };
    const props = propsOf(controlHtml({ title: 'balls1.qw', target, widget: 'slider', from, to }));
    const at = (position) => {
      const value = controlValue(props, { fraction: fractionAt(position, false), initFraction: initFractionOf(props.ControlInitVal) });
      return setting ? value : Math.fround(firstValue) * value;
    };
    // Where it starts the record changes nothing: 1.0, or the setting as it is.
    assert.equal(at(props.ControlInitVal), Math.fround(firstValue), `${firstValue}: the thumb starts at the first value`);
    // The start is a whole place of the thumb's hundred: the ends are good to a place's width.
    const near = (a, b) => Math.abs(a - b) <= 0.02 * Math.abs(b) + 1e-6;
    assert.ok(near(at(100), to), `${firstValue}: the right end is about ${to}: ${at(100)}`);
    const place = firstValue / props.ControlInitVal;
    assert.ok(at(0) >= from * (1 - 1e-6) && at(0) <= from + place, `${firstValue}: never below ${from}: ${at(0)}`);
    for (let p = 0; p < 100; p += 10) assert.ok(at(p + 10) >= at(p), 'more to the right');
  }
});
