import { test } from 'node:test';
import assert from 'node:assert/strict';
import { KlaxoLink, linkUrl, parseServerFrame } from '../../web/klaxo-link.js';
import { packNotification } from '../../web/klaxo-record.js';

// A socket the test opens, closes and feeds by hand, and timers it runs by hand.
function fakes() {
  const sockets = [];
  class FakeSocket {
    constructor(url) { this.url = url; this.sent = []; this.closed = false; sockets.push(this); }
    send(frame) { this.sent.push(frame); }
    close() { this.closed = true; }
  }
  const pending = [];
  const timers = {
    setTimeout: (fn, ms) => { pending.push({ fn, ms }); return pending.length; },
    clearTimeout: () => {},
  };
  return { sockets, FakeSocket, pending, timers };
}

function member(id) {
  const log = [];
  return {
    log,
    id,
    online: () => log.push('online'),
    offline: () => log.push('offline'),
    notify: (w, l) => log.push(['notify', w, l]),
    picture: (png) => log.push(['picture', png.length]),
    text: (text) => log.push(['text', text]),
    message: (m) => log.push(['message', m.type]),
  };
}

test('members hear when the program comes and goes; the link tries again, ever more slowly', () => {
  const { sockets, FakeSocket, pending, timers } = fakes();
  const link = new KlaxoLink('ws://127.0.0.1:47800/', { WebSocketClass: FakeSocket, timers });
  const a = member(1);
  link.join(a);
  assert.equal(sockets.length, 1);
  link.discover(1);
  assert.equal(sockets[0].sent.length, 0, 'nothing goes out before the link is open');

  sockets[0].onclose();
  assert.deepEqual(a.log, ['offline']);
  pending.shift().fn();
  sockets[1].onclose();
  pending.shift().fn();
  sockets[2].onclose();
  assert.deepEqual(pending.map((p) => p.ms), [4000]);
  pending.shift().fn();
  sockets[3].onopen();
  assert.deepEqual(a.log, ['offline', 'offline', 'offline', 'online']);

  const b = member(2);
  link.join(b);
  assert.deepEqual(b.log, ['online'], 'a late member joins an open link');
  link.discover(2);
  assert.deepEqual([...sockets[3].sent[0]], [...packNotification(2, 0, 2)]);

  sockets[3].onclose();
  assert.equal(pending[0].ms, 1000, 'after an open link the waits start again short');
  link.leave(1);
  link.leave(2);
  assert.equal(link.socket, null);
});

test('frames from the program reach the control they name', () => {
  const { sockets, FakeSocket, timers } = fakes();
  const link = new KlaxoLink('ws://x/', { WebSocketClass: FakeSocket, timers });
  const a = member(1);
  const b = member(2);
  link.join(a);
  link.join(b);
  sockets[0].onopen();
  const png = new Uint8Array(4 + 67);
  png.set([2, 0, 0, 0, 0x89, 0x50, 0x4e, 0x47, 13, 10, 26, 10]);
  const frames = [
    packNotification(1, 0, 0x20002).buffer, png.buffer, JSON.stringify({ control: 1, text: '3.14' }),
    packNotification(9, 0, 1).buffer, 'not json', new Uint8Array(20).buffer,
  ];
  for (const data of frames) sockets[0].onmessage({ data });
  assert.deepEqual(a.log, ['online', ['notify', 0, 0x20002], ['text', '3.14']]);
  assert.deepEqual(b.log, ['online', ['picture', 67]]);
});

test('a closed socket that is no longer the link changes nothing', () => {
  const { sockets, FakeSocket, pending, timers } = fakes();
  const link = new KlaxoLink('ws://x/', { WebSocketClass: FakeSocket, timers });
  const a = member(1);
  link.join(a);
  link.leave(1);
  sockets[0].onclose();
  assert.deepEqual(a.log, []);
  assert.equal(pending.length, 0);
});

test('a page served by Qwell talks back to its server, on the path of its link message', () => {
  const name = 'KlaxoCallsQuarkwell';
  assert.equal(linkUrl({ protocol: 'http:', hostname: '127.0.0.1', host: '127.0.0.1:5000' }, undefined, name),
    'ws://127.0.0.1:5000/KlaxoCallsQuarkwell');
  // A URL's hostname keeps the brackets of an IPv6 address.
  const v6 = new URL('http://[::1]:5000/lesson.html');
  assert.equal(linkUrl(v6, undefined, name), 'ws://[::1]:5000/KlaxoCallsQuarkwell');
  assert.equal(linkUrl({ protocol: 'file:', hostname: '', host: '' }, undefined, name), 'ws://127.0.0.1:47800/KlaxoCallsQuarkwell');
  assert.equal(linkUrl({ protocol: 'https:', hostname: 'example.org', host: 'example.org' }, undefined, 'a b'),
    'ws://127.0.0.1:47800/a%20b');
  assert.equal(linkUrl(undefined, 6000, name), 'ws://127.0.0.1:6000/KlaxoCallsQuarkwell');
  assert.deepEqual(parseServerFrame(new Uint8Array(5).buffer), { kind: 'unknown' });
});

test("the program's text frames: a display's text, a control's message, and the tree changed", () => {
  assert.deepEqual(parseServerFrame('{"control":3,"text":"1.50"}'), { kind: 'text', controlId: 3, text: '1.50' });
  const error = '{"control":3,"type":"error","message":768,"error":"out-of-range","reason":"r","text":"t"}';
  assert.deepEqual(parseServerFrame(error), { kind: 'message', controlId: 3, message: JSON.parse(error) });
  assert.deepEqual(parseServerFrame('{"type":"changed"}'), { kind: 'changed' });

  const { sockets, FakeSocket, timers } = fakes();
  const link = new KlaxoLink('ws://127.0.0.1:47800/', { WebSocketClass: FakeSocket, timers });
  const a = member(3);
  let changed = 0;
  link.onChanged = () => changed++;
  link.join(a);
  sockets[0].onopen();
  for (const data of [error, '{"control":3,"type":"cleared"}', '{"type":"changed"}', '{"control":4,"type":"value"}', 'not json']) {
    sockets[0].onmessage({ data });
  }
  assert.deepEqual(a.log.slice(1), [['message', 'error'], ['message', 'cleared']]);
  assert.equal(changed, 1);
});
