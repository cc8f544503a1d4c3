// tlx8 list: one row per reader.
#include <algorithm>
#include <iostream>
#include <vector>

#include "commands.h"
#include "common/bytes_text.h"
#include "failure_report.h"
#include "json.h"
#include "reader_info.h"
#include "tlx8.h"

namespace tlx8_tool {
namespace {

// The port and the type are how a reader is attached, the same for every
// reader that the listing found. The library looks them up by serial number,
// walking the readers up to that one: asked for every row, a listing would
// grow as the square of the readers. So they are asked for until one lookup
// finds its reader, and that answer serves the rows after it.
struct PortAndType {
    bool known = false;
    std::string port;
    int32_t deviceType = 0;
};

// The reader at `index` among those of `modelId`; a failing call's result code otherwise.
int32_t ReadReader(const Tlx8Library& library, int32_t index, uint16_t modelId, PortAndType& attached,
                   ReaderInfo& reader) {
    char serialNumber[TLX8_TEXT_LIMIT] = "";
    char product[TLX8_TEXT_LIMIT] = "";
    int32_t result = library.GetSerialNumber(index, modelId, serialNumber);
    if (result != TLX8_OK) return result;
    result = library.GetDescriptionByIndex(index, modelId, product);
    if (result != TLX8_OK) return result;
    reader.index = index;
    reader.serialNumber = serialNumber;
    reader.product = product;
    if (attached.known) {
        reader.port = attached.port;
        reader.deviceType = attached.deviceType;
    } else if (AddPortAndType(library, reader)) {
        attached = {true, reader.port, reader.deviceType};
    }
    return TLX8_OK;
}

void PrintTable(const std::vector<ReaderInfo>& readers) {
    std::vector<std::vector<std::string>> rows = {{"INDEX", "SERIAL NUMBER", "PRODUCT", "PORT", "TYPE"}};
    for (const ReaderInfo& reader : readers) {
        rows.push_back({std::to_string(reader.index), PrintableText(reader.serialNumber, '?'),
                        PrintableText(reader.product, '?'), PrintableText(reader.port, '?'),
                        DeviceTypeText(reader.deviceType)});
    }
    std::vector<size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows) {
        for (size_t column = 0; column < row.size(); ++column) {
            widths[column] = std::max(widths[column], row[column].size());
        }
    }
    for (const auto& row : rows) {
        std::string line;
        for (size_t column = 0; column < row.size(); ++column) {
            line += row[column];
            if (column + 1 < row.size()) line += std::string(widths[column] - row[column].size() + 2, ' ');
        }
        std::cout << line << "\n";
    }
}

}  // namespace

int RunList(const Context& context, uint16_t modelId) {
    int32_t count = 0;
    const int32_t counted = context.library.GetDeviceCount(&count, modelId);
    if (counted != TLX8_OK) {
        // An empty list is still a list for whoever reads the JSON.
        if (context.json && counted == TLX8_ERR_NO_DEVICE) std::cout << "[]\n";
        return ReportFailure(context, counted, "listing readers");
    }

    std::vector<ReaderInfo> readers;
    PortAndType attached;
    for (int32_t index = 0; index < count; ++index) {
        ReaderInfo reader;
        const int32_t result = ReadReader(context.library, index, modelId, attached, reader);
        if (result != TLX8_OK) return ReportFailure(context, result, "reader " + std::to_string(index));
        readers.push_back(reader);
    }

    if (context.json) {
        std::cout << ReaderListJson(readers) << "\n";
    } else {
        PrintTable(readers);
    }
    return 0;
}

}  // namespace tlx8_tool
