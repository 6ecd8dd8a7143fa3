/*
 * Builds D-Bus wire bytes in a growing string: each writer appends to bytes_ and returns the
 * builder so parts chain, and every alignment counts from the first byte written into this
 * builder. Reply and Signal fill a BusMessage. Fields turns its texts into the header-field array,
 * Frame wraps that array and a body in the fixed 16-byte start, and Message joins the two.
 */
#include "BusBytes.h"

namespace spanly {
namespace {

// A field is its code and one-letter type at an eight-byte boundary, then its value. An empty text
// writes nothing, so the message leaves that field out. Type "g" is written as a signature with a
// one-byte length, and any other type as a string with a four-byte length.
void PutField(BusBytes& fields, std::uint8_t code, std::string_view type, std::string_view text) {
    if (text.empty()) return;
    fields.Align(8).Byte(code).Signature(type);
    if (type == "g") {
        fields.Signature(text);
    } else {
        fields.String(text);
    }
}

}  // namespace

BusBytes& BusBytes::Byte(std::uint8_t value) {
    bytes_.push_back(static_cast<char>(value));
    return *this;
}

BusBytes& BusBytes::U32(std::uint32_t value) {
    Align(4);
    // Least byte first: 0x04030201 is written as 01 02 03 04.
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
    return *this;
}

BusBytes& BusBytes::String(std::string_view text) {
    U32(static_cast<std::uint32_t>(text.size()));
    bytes_ += text;
    // The length counts only the text, and the zero follows it: "abc" is 03 00 00 00 a b c 00.
    return Byte(0);
}

BusBytes& BusBytes::Signature(std::string_view signature) {
    Byte(static_cast<std::uint8_t>(signature.size()));
    bytes_ += signature;
    return Byte(0);
}

BusBytes& BusBytes::Align(std::size_t to) {
    while (bytes_.size() % to != 0) Byte(0);
    return *this;
}

BusBytes& BusBytes::Raw(std::string_view bytes) {
    bytes_ += bytes;
    return *this;
}

BusMessage BusBytes::Reply(std::uint32_t serial, std::string_view sender, std::string_view error) {
    BusMessage m;
    m.Type = error.empty() ? BusMessage::kMethodReturn : BusMessage::kError;
    m.ReplySerial = serial;
    m.Sender = sender;
    m.ErrorName = error;
    return m;
}

BusMessage BusBytes::Signal(std::string_view path, std::string_view interface,
                            std::string_view member, std::string_view sender) {
    BusMessage m;
    m.Type = BusMessage::kSignal;
    m.Path = path;
    m.Interface = interface;
    m.Member = member;
    m.Sender = sender;
    return m;
}

std::string BusBytes::Fields(const BusMessage& message, std::string_view signature) {
    BusBytes fields;
    PutField(fields, 1, "o", message.Path);
    PutField(fields, 2, "s", message.Interface);
    PutField(fields, 3, "s", message.Member);
    PutField(fields, 4, "s", message.ErrorName);
    // The reply serial, code 5, is a u value, so it is written as a number rather than through
    // PutField, and only when nonzero.
    if (message.ReplySerial != 0) fields.Align(8).Byte(5).Signature("u").U32(message.ReplySerial);
    PutField(fields, 7, "s", message.Sender);
    PutField(fields, 8, "g", signature);
    return fields.Bytes();
}

std::string BusBytes::Frame(char type, std::uint32_t serial, std::string_view fields,
                            std::string_view body) {
    BusBytes m;
    // 'l' for little-endian, then the type, flags 0 and version 1. The body's length sits at 4,
    // the serial at 8 and the fields' length at 12, so the fields start at 16, a multiple of 8,
    // and the alignments they were built with from zero stay true.
    m.Raw("l").Byte(static_cast<std::uint8_t>(type)).Byte(0).Byte(1);
    m.U32(static_cast<std::uint32_t>(body.size())).U32(serial);
    // The padding after the fields puts the body on an eight-byte boundary and is not counted in
    // the fields' length.
    m.U32(static_cast<std::uint32_t>(fields.size())).Raw(fields).Align(8).Raw(body);
    return m.Bytes();
}

std::string BusBytes::Message(const BusMessage& message, std::uint32_t serial,
                              std::string_view signature) {
    return Frame(message.Type, serial, Fields(message, signature), message.Body);
}

}  // namespace spanly
