#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <vector>

namespace qw {

// The WebSocket framing (RFC 6455) on the program's side of a link. A page's frames are read as
// they come; any frame the protocol forbids a client (unmasked, with extension bits, of an
// unknown opcode, a control frame split or too long, a continuation out of place, text that is
// no UTF-8) ends the link with the close code that says why.
class WebSocketReader {
 public:
  enum class Kind { Binary, Text, Ping, Pong, Close };
  struct Message {
    Kind kind;
    QByteArray payload;
  };
  // Close codes.
  static constexpr std::uint16_t kProtocolError = 1002;
  static constexpr std::uint16_t kInvalidText = 1007;
  static constexpr std::uint16_t kTooBig = 1009;

  // Messages longer than `maxMessage` bytes (their frames together) end the link.
  explicit WebSocketReader(qsizetype maxMessage) : maxMessage_(maxMessage) {}

  // Reads the bytes that came and adds the messages they complete. False once the page broke
  // the protocol; nothing more is read then.
  bool Feed(QByteArrayView bytes, std::vector<Message>& messages);
  std::uint16_t FaultCode() const { return faultCode_; }
  const char* FaultText() const { return faultText_; }

 private:
  bool Fault(std::uint16_t code, const char* text);
  // Takes the frame at the start of the buffer when it is all there; false when it is not.
  bool TakeFrame(std::vector<Message>& messages, bool& done);

  const qsizetype maxMessage_;
  QByteArray buffer_;
  // A message of data frames still waiting for its last frame.
  bool inMessage_ = false;
  Kind messageKind_ = Kind::Binary;
  QByteArray message_;
  std::uint16_t faultCode_ = 0;
  const char* faultText_ = nullptr;
};

// A frame from the program: whole, unmasked.
QByteArray WebSocketFrame(WebSocketReader::Kind kind, QByteArrayView payload);
// A close frame with its code.
QByteArray WebSocketCloseFrame(std::uint16_t code);
// The Sec-WebSocket-Accept answer to a page's Sec-WebSocket-Key.
QByteArray WebSocketAccept(const QByteArray& key);

}  // namespace qw
