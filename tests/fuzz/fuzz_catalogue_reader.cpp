// libFuzzer target: any bytes as the contents of Goods.txt, through the same
// entry point the game uses once it has loaded the file.
#include "core/catalogue_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vostal::GameCatalogue catalogue;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto error = vostal::readCatalogue(bytes, "Goods.txt", catalogue);
    if (error) {
        // An error must name a field the catalogue has and a line of the file, or
        // for a file in the wrong encoding, its mark or a line and a column.
        const bool eof = error->fault == vostal::CatalogueFault::EndOfFile;
        const bool overflow = error->fault == vostal::CatalogueFault::Overflow;
        const bool encoding =
            error->fault == vostal::CatalogueFault::DamagedText || error->fault == vostal::CatalogueFault::WideText;
        if (encoding) {
            if (!error->byteOrderMark && (error->line < 1 || error->column < 1))
                std::abort();
        } else if ((!eof && !overflow) || error->fieldNumber < 1 || error->fieldNumber > vostal::kCatalogueFieldCount ||
                   error->fieldsRead != error->fieldNumber - 1 || error->line < 1 || error->fieldMeaning.empty()) {
            std::abort();
        }
        if (error->message().empty())
            std::abort();
    }
    return 0;
}
