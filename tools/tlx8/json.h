// The tool's JSON output: one compact line per result, members in the order
// given here. Written with nlohmann-json, in json.cpp only.
#ifndef TLX8_TOOL_JSON_H
#define TLX8_TOOL_JSON_H

#include <cstdint>
#include <string>
#include <vector>

#include "reader_info.h"

namespace tlx8_tool {

// {"index":..,"serial_number":..,"product":..,"port":..,"device_type":..}
std::string ReaderJson(const ReaderInfo& reader);
// An array of ReaderJson objects; [] for none.
std::string ReaderListJson(const std::vector<ReaderInfo>& readers);
// {"index":..,"sent_bytes":..,"reply_bytes":..,"reply_hex":..,"reply_text":..}
std::string ReplyJson(uint32_t index, size_t sentBytes, const std::vector<uint8_t>& reply,
                      const std::string& replyText);
// {"index":..,"number":..,"frame_bytes":..,"frame_hex":..,"frame_text":..}
std::string FrameJson(uint32_t index, uint32_t number, const std::vector<uint8_t>& frame, const std::string& frameText);
// {"version":..}
std::string VersionJson(const std::string& version);

}  // namespace tlx8_tool

#endif
