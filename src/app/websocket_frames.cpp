/*
 * Turns a byte stream from a page into whole WebSocket messages, and builds the frames that go
 * back. Feed gathers bytes in a buffer, takes each complete frame from it, unmasks the payload and
 * joins data frames until the final one; control frames are delivered at once, even between the
 * parts of a message. A partial frame or message is kept in the reader for the next call, so one
 * reader serves one link and must get its bytes in order. The first fault is final: Feed then
 * refuses all further input, and the stored code can go into WebSocketCloseFrame.
 */
#include "app/websocket_frames.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <utility>

namespace qw {

namespace {

// Feed relies on the order of the values: from kClose upwards they are control frames. The fixed
// underlying type lets it hold an unknown opcode such as 3 until that is rejected.
enum Opcode : std::uint8_t { kContinuation = 0, kText = 1, kBinary = 2, kClose = 8, kPing = 9, kPong = 10 };

constexpr std::uint8_t kFin = 0x80;
constexpr std::uint8_t kReserved = 0x70;
constexpr std::uint8_t kMasked = 0x80;
constexpr qsizetype kMaxControlPayload = 125;

// A plain char may be signed; without this cast a byte such as 0x81 could turn negative and spoil
// the shifts that build a length.
std::uint8_t Byte(const QByteArray& b, qsizetype at) { return std::uint8_t(b[at]); }

Opcode OpcodeOf(WebSocketReader::Kind kind) {
  switch (kind) {
    case WebSocketReader::Kind::Binary: return kBinary;
    case WebSocketReader::Kind::Text: return kText;
    case WebSocketReader::Kind::Ping: return kPing;
    case WebSocketReader::Kind::Pong: return kPong;
    case WebSocketReader::Kind::Close: break;
  }
  return kClose;
}

}  // namespace

// Returns false so that Feed can record a fault and leave in one statement. Messages completed
// earlier in the same call stay in the caller's vector.
bool WebSocketReader::Fault(std::uint16_t code, const char* text) {
  faultCode_ = code;
  faultText_ = text;
  buffer_.clear();
  return false;
}

bool WebSocketReader::Feed(QByteArrayView bytes, std::vector<Message>& messages) {
  if (faultCode_) return false;
  buffer_.append(bytes);
  qsizetype at = 0;
  while (true) {
    const QByteArray& b = buffer_;
    const qsizetype left = b.size() - at;
    if (left < 2) break;
    const std::uint8_t first = Byte(b, at);
    const std::uint8_t second = Byte(b, at + 1);
    const auto opcode = Opcode(first & 0x0F);
    const bool fin = first & kFin;
    const bool control = opcode >= kClose;
    // What can be told from the first two bytes is told before the rest comes.
    if (first & kReserved) return Fault(kProtocolError, "a frame with extension bits");
    if (!(second & kMasked)) return Fault(kProtocolError, "an unmasked frame");
    if (opcode > kBinary && opcode != kClose && opcode != kPing && opcode != kPong) {
      return Fault(kProtocolError, "a frame of an unknown opcode");
    }
    if (control && (!fin || (second & 0x7F) > kMaxControlPayload)) {
      return Fault(kProtocolError, "a control frame split or over 125 bytes");
    }
    if (opcode == kContinuation && !inMessage_) return Fault(kProtocolError, "a continuation without a message");
    if ((opcode == kText || opcode == kBinary) && inMessage_) {
      return Fault(kProtocolError, "a new message before the last one ended");
    }
    qsizetype header = 2;
    quint64 length = second & 0x7F;
    if (length == 126) {
      // Leaving here loses nothing: at still points to the start of the frame, so the next Feed
      // reads its header again.
      if (left < 4) break;
      length = quint64(Byte(b, at + 2)) << 8 | Byte(b, at + 3);
      header = 4;
    } else if (length == 127) {
      if (left < 10) break;
      length = 0;
      // The length comes with its highest byte first.
      for (int i = 0; i < 8; ++i) length = length << 8 | Byte(b, at + 2 + i);
      header = 10;
    }
    const quint64 sofar = opcode == kContinuation ? quint64(message_.size()) : 0;
    // Checked before the payload is waited for, so an oversized message is refused on its header.
    // With a limit of 1000 and 600 bytes gathered, a continuation of 500 ends the link.
    if (!control && length + sofar > quint64(maxMessage_))
      return Fault(kTooBig, "a message over the size a link takes");
    if (quint64(left) < quint64(header) + 4 + length) break;
    const char* mask = b.constData() + at + header;
    QByteArray payload(b.constData() + at + header + 4, qsizetype(length));
    // The four mask bytes repeat over the payload: byte 5 is combined with mask byte 1.
    for (qsizetype i = 0; i < payload.size(); ++i) payload[i] = char(payload[i] ^ mask[i % 4]);
    at += header + 4 + qsizetype(length);

    if (control) {
      if (opcode == kClose && payload.size() == 1) return Fault(kProtocolError, "a close frame of one byte");
      messages.push_back({opcode == kPing ? Kind::Ping : opcode == kPong ? Kind::Pong : Kind::Close, payload});
      // Skips the joining below, so a ping between two parts leaves the unfinished message as it
      // was.
      continue;
    }
    if (opcode != kContinuation) {
      inMessage_ = true;
      messageKind_ = opcode == kText ? Kind::Text : Kind::Binary;
      message_.clear();
    }
    message_ += payload;
    if (!fin) continue;
    inMessage_ = false;
    if (messageKind_ == Kind::Text) {
      // Checked on the joined message, because a character may be split between two frames.
      // Stateless makes a sequence cut off at the end an error too.
      QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
      // The conversion to QString is what runs the decoder, so it must precede hasError.
      const QString text = utf8(message_);
      if (utf8.hasError()) return Fault(kInvalidText, "a text that is no UTF-8");
    }
    messages.push_back({messageKind_, std::exchange(message_, {})});
  }
  // Drops the frames taken and keeps the start of an incomplete one.
  buffer_.remove(0, at);
  return true;
}

QByteArray WebSocketFrame(WebSocketReader::Kind kind, QByteArrayView payload) {
  QByteArray frame;
  frame.reserve(payload.size() + 10);
  frame.append(char(kFin | OpcodeOf(kind)));
  const quint64 length = quint64(payload.size());
  // Lengths up to 125 fit the second byte; 126 and 127 there announce two or eight length bytes.
  // So 300 is sent as 126, 1, 44.
  if (length < 126) {
    frame.append(char(length));
  } else if (length <= 0xFFFF) {
    frame.append(char(126));
    frame.append(char(length >> 8));
    frame.append(char(length & 0xFF));
  } else {
    frame.append(char(127));
    for (int shift = 56; shift >= 0; shift -= 8) frame.append(char((length >> shift) & 0xFF));
  }
  frame.append(payload);
  return frame;
}

QByteArray WebSocketCloseFrame(std::uint16_t code) {
  // The code goes highest byte first: 1002 becomes 0x03, 0xEA.
  const char payload[] = {char(code >> 8), char(code & 0xFF)};
  return WebSocketFrame(WebSocketReader::Kind::Close, QByteArrayView(payload, 2));
}

QByteArray WebSocketAccept(const QByteArray& key) {
  return QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
}

}  // namespace qw
