// The page's one WebSocket to Qwell, shared by all its controls, and how it comes back when
// the program starts again.
//
// Frames from the page:   binary 168 bytes   a control record
//                         binary 12 bytes    {control id, wParam, lParam}: discovery
//                         text               JSON {control, type, ...}: a host area's size
//                                            ("size": width, height), mouse and key events
//                                            as the DOM names them (x, y relative to it)
// Frames from Qwell:      binary 12 bytes    {control id, wParam, lParam}: the link message
//                         binary id + PNG    a control id (4 bytes), then a PNG of the
//                                            program's view or data bar placed in it
//                         text               JSON {control, text}: the text of a display;
//                                            {control, type: "value", parameterId, value}: a
//                                            read-back; {control, type: "error", message,
//                                            error, reason, text}: a refused record;
//                                            {control, type: "cleared"}: the next one was
//                                            taken; {type: "changed"}: the published tree of
//                                            the documents changed

import { NOTIFICATION_SIZE, packNotification, unpackNotification } from './klaxo-record.js';

const PNG_SIGNATURE = [0x89, 0x50, 0x4e, 0x47];
const FIRST_RETRY_MS = 1000;
const LAST_RETRY_MS = 5000;

export const DEFAULT_PORT = 47800;

// Qwell serves the pages on its link port, so a page it served talks back to where it came
// from; a page opened from a file or elsewhere talks to the default port on this machine.
// The path names the link message: the program hears only its own.
export function linkUrl(location, port, linkName) {
  const path = `/${encodeURIComponent(linkName)}`;
  if (port) return `ws://127.0.0.1:${port}${path}`;
  if (location && location.protocol === 'http:' && ['127.0.0.1', 'localhost', '[::1]'].includes(location.hostname)) {
    return `ws://${location.host}${path}`;
  }
  return `ws://127.0.0.1:${DEFAULT_PORT}${path}`;
}

export function parseServerFrame(data) {
  if (typeof data === 'string') {
    const message = JSON.parse(data);
    if (message.type === 'changed') return { kind: 'changed' };
    if (typeof message.type === 'string') return { kind: 'message', controlId: message.control, message };
    return { kind: 'text', controlId: message.control, text: String(message.text ?? '') };
  }
  const bytes = new Uint8Array(data);
  if (bytes.length === NOTIFICATION_SIZE) return { kind: 'notification', ...unpackNotification(bytes) };
  if (bytes.length > 8 && PNG_SIGNATURE.every((b, i) => bytes[4 + i] === b)) {
    const controlId = new DataView(bytes.buffer, bytes.byteOffset).getUint32(0, true);
    return { kind: 'picture', controlId, png: bytes.subarray(4) };
  }
  return { kind: 'unknown' };
}

// Each member: { id, online(), offline(), notify(wParam, lParam), picture(png), text(text),
// message(object) }. `onChanged` hears that the program's published tree changed.
export class KlaxoLink {
  constructor(url, { WebSocketClass = globalThis.WebSocket, timers = globalThis } = {}) {
    this.url = url;
    this.WebSocketClass = WebSocketClass;
    this.timers = timers;
    this.members = new Map();
    this.socket = null;
    this.open = false;
    this.retryMs = FIRST_RETRY_MS;
    this.retryTimer = null;
    this.onChanged = null;
  }

  join(member) {
    this.members.set(member.id, member);
    if (!this.socket && !this.retryTimer) this.connect();
    else if (this.open) member.online();
  }

  leave(id) {
    this.members.delete(id);
    if (this.members.size > 0) return;
    this.timers.clearTimeout(this.retryTimer);
    this.retryTimer = null;
    const socket = this.socket;
    this.socket = null;
    this.open = false;
    socket?.close();
  }

  connect() {
    this.retryTimer = null;
    const socket = new this.WebSocketClass(this.url);
    socket.binaryType = 'arraybuffer';
    this.socket = socket;
    socket.onopen = () => {
      if (socket !== this.socket) return;
      this.open = true;
      this.retryMs = FIRST_RETRY_MS;
      for (const member of this.members.values()) member.online();
    };
    socket.onmessage = (event) => {
      if (socket === this.socket) this.receive(event.data);
    };
    // A refused connection also ends in close, so that one place handles both.
    socket.onclose = () => {
      if (socket !== this.socket) return;
      this.socket = null;
      this.open = false;
      for (const member of this.members.values()) member.offline();
      this.retryTimer = this.timers.setTimeout(() => this.connect(), this.retryMs);
      this.retryMs = Math.min(this.retryMs * 2, LAST_RETRY_MS);
    };
  }

  receive(data) {
    let frame;
    try {
      frame = parseServerFrame(data);
    } catch {
      return; // a text that is not JSON means nothing to the controls
    }
    if (frame.kind === 'changed') {
      this.onChanged?.();
      return;
    }
    const member = this.members.get(frame.controlId);
    if (!member) return;
    if (frame.kind === 'notification') member.notify(frame.wParam, frame.lParam);
    else if (frame.kind === 'picture') member.picture(frame.png);
    else if (frame.kind === 'text') member.text(frame.text);
    else if (frame.kind === 'message') member.message?.(frame.message);
  }

  // The controls speak only over an open link: without one, nobody is there to hear.
  write(frame) {
    if (this.open) this.socket.send(frame);
  }

  discover(controlId) { this.write(packNotification(controlId, 0, controlId)); }

  sendRecord(bytes) { this.write(bytes); }

  sendEvent(controlId, event) { this.write(JSON.stringify({ control: controlId, ...event })); }
}
