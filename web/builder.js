// The lesson builder: reads the published tree of the open documents, offers what a control
// can reach in the chosen one and the widgets that suit it, shows the control working, and
// gives its HTML to copy. It uses nothing but the tree and the control.

import { controlHtml, fetchTree, reachable, widgetsFor } from './klaxo-tree.js';

const $ = (id) => document.getElementById(id);
const WIDGET_NAMES = {
  slider: 'Slider', checkbox: 'Check box', button: 'Button', display: 'Value display', view: 'Hosted view',
  bar: 'Display (data bar)',
};

let tree = { documents: [] };
let entries = [];

function documentOf() { return tree.documents.find((d) => d.title === $('document').value); }
function entryOf() { return entries.find((e) => e.key === $('target').value); }

function fill(select, options, keep) {
  const before = keep ?? select.value;
  select.replaceChildren();
  let group = null;
  for (const o of options) {
    if (o.group && o.group !== group?.label) {
      group = document.createElement('optgroup');
      group.label = o.group;
      select.append(group);
    }
    const option = new Option(o.label, o.value);
    (o.group ? group : select).append(option);
  }
  if (options.some((o) => o.value === before)) select.value = before;
}

function field(label, id, value, type = 'text') {
  return `<label>${label} <input id="${id}" type="${type}" value="${value}"></label>`;
}

// The options of the chosen widget, with what makes sense for the target as their start.
function showOptions() {
  const entry = entryOf();
  const widget = $('widget').value;
  const t = entry?.target;
  let html = '';
  if (widget === 'slider' && t?.type === 'parameter' && !t.trace && Number.isFinite(t.firstValue) && t.firstValue !== 0) {
    const top = t.range && t.range.max < 2 * t.firstValue ? t.range.max : 2 * t.firstValue;
    const bottom = t.range ? Math.max(t.range.min, 0) : 0;
    html += `<div class="pair">${field(`From${t.unit ? ` (${t.unit})` : ''}`, 'from', bottom, 'number')}`
      + `${field(`To${t.unit ? ` (${t.unit})` : ''}`, 'to', top, 'number')}</div>`;
  }
  if (widget === 'checkbox' || widget === 'button') html += field('Caption', 'caption', entry ? entry.label.split(': ').pop() : '');
  if (widget === 'button' && t?.type === 'parameter') html += field('Sets it to its first value times', 'factor', 2, 'number');
  if (widget === 'view') {
    html += field('Name of the view', 'name', 'lesson view');
    html += '<label class="check"><input id="toolbar" type="checkbox" checked> with its tool bar (rewind, play, time)</label>';
  }
  $('options').innerHTML = html;
  for (const input of $('options').querySelectorAll('input')) input.addEventListener('input', showControl);
  showControl();
}

function choice() {
  const value = (id) => $(id)?.value;
  const numberOf = (id) => (value(id) === undefined || value(id) === '' ? undefined : Number(value(id)));
  return {
    title: $('document').value, target: entryOf().target, widget: $('widget').value, caption: value('caption'),
    from: numberOf('from'), to: numberOf('to'), factor: numberOf('factor'), name: value('name'),
    toolBar: $('toolbar')?.checked,
  };
}

function showControl() {
  const entry = entryOf();
  if (!entry || !$('widget').value) {
    $('html').value = '';
    $('preview').replaceChildren();
    return;
  }
  let html;
  try {
    html = controlHtml(choice());
  } catch (error) {
    $('status').textContent = error.message;
    return;
  }
  $('html').value = html;
  $('preview').innerHTML = html;
  $('status').textContent = '';
  for (const control of $('preview').querySelectorAll('klaxo-control')) {
    control.addEventListener('klaxoerror', (event) => { $('status').textContent = `Quarkwell: ${event.detail.text}`; });
  }
  const t = entry.target;
  const range = t.range ? ` It takes ${t.range.integral ? 'a whole number' : 'a number'} from ${t.range.min} to ${t.range.max}${t.unit ? ` ${t.unit}` : ''}.` : '';
  const first = Number.isFinite(t.firstValue) && t.type === 'parameter' && !t.setting
    ? ` A record's value 1.0 stands for ${t.firstValue}${t.unit ? ` ${t.unit}` : ''}, its value where the lesson starts.` : '';
  $('about').textContent = `${entry.label}.${range}${first}`;
}

function showTargets() {
  const doc = documentOf();
  entries = doc ? reachable(doc) : [];
  fill($('target'), entries.map((e) => ({ value: e.key, label: e.label, group: e.group })));
  showWidgets();
}

function showWidgets() {
  const entry = entryOf();
  fill($('widget'), (entry ? widgetsFor(entry.target) : []).map((w) => ({ value: w, label: WIDGET_NAMES[w] })));
  showOptions();
}

async function load() {
  try {
    tree = await fetchTree();
  } catch (error) {
    $('status').textContent = `The documents could not be read: ${error.message}`;
    return;
  }
  $('nothing').hidden = tree.documents.length > 0;
  const asked = new URLSearchParams(location.search).get('document');
  fill($('document'), tree.documents.map((d) => ({ value: d.title, label: d.title })), asked ?? undefined);
  showTargets();
}

$('document').addEventListener('change', showTargets);
$('target').addEventListener('change', showWidgets);
$('widget').addEventListener('change', showOptions);
$('origin').textContent = location.origin;
$('copy').addEventListener('click', async () => {
  const text = $('html').value;
  try {
    await navigator.clipboard.writeText(text);
    $('status').textContent = 'Copied.';
  } catch {
    $('html').select();
    $('status').textContent = 'Selected: press Ctrl+C to copy.';
  }
});
// A document opened, closed or edited: the lists follow, keeping what was chosen.
document.addEventListener('klaxochanged', load);
// Without a control on the page nobody hears of a document that opens: look now and then.
setInterval(() => { if (tree.documents.length === 0) load(); }, 2000);
load();
