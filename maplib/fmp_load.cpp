// The map loader: header, block records, animations and up to eight layers of an FMP file.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "errors.h"
#include "file_channel.h"
#include "fmp.h"
#include "gfx.h"

namespace {

constexpr int filenr = 5;

// 32-bit integer division truncating toward zero. A zero divisor keeps the value (an
// old-format map whose header gives no size to divide by).
int32_t divide_or_keep(int32_t v, int32_t divisor) {
    if (divisor == 0) return v;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(v) / divisor));
}

int32_t read_byte() { return fmp_detail::read_byte(filenr); }

int32_t read_short_field(MapHeader& mapheader) { return number_to_int32(read_short(filenr, mapheader)); }
int32_t read_long_field(MapHeader& mapheader) { return number_to_int32(read_long(filenr, mapheader)); }

// Every search starts at the first chunk: the file is opened again and its 12-byte
// container header passed over.
double restart_and_find(const RuntimeString& file_Str, const RuntimeString& chunk_Str, MapHeader& mapheader) {
    file_close(filenr);
    file_open(filenr, file_Str, 1);
    RuntimeString skipped;
    file_read_string(filenr, skipped, 12);
    return find_chunk(filenr, chunk_Str, mapheader);
}

// Cell values read from the file at once (32 KiB).
constexpr int64_t kCellsPerRead = 16384;

constexpr bool host_little = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// One cell value: a signed 16-bit value in the file's byte order.
template <bool little>
int32_t cell_value(const unsigned char* bytes) {
    uint16_t u;
    std::memcpy(&u, bytes, 2);
    if (little != host_little) u = __builtin_bswap16(u);
    return static_cast<int16_t>(u);
}

// Stores a run of cell values. An old-format map holds block offsets (divided by the
// block record size) and animation offsets (divided by 16); a block number past the last
// record is empty. Returns the cell after the run.
template <bool little, bool old_format>
double* convert_cells_as(const unsigned char* __restrict bytes, size_t count, int32_t block_size,
                         int32_t last_block, double* __restrict cell) {
    for (size_t i = 0; i < count; ++i) {
        int32_t v = cell_value<little>(bytes + 2 * i);
        if (old_format) {
            if (v > 0)
                v = divide_or_keep(v, block_size);
            else if (v < 0)
                v = v / 16;
        }
        // A mask rather than a branch, so that the loop is vectorised.
        cell[i] = v & -static_cast<int32_t>(v <= last_block);
    }
    return cell + count;
}

double* convert_cells(const RuntimeString& bytes_Str, bool little, bool old_format, int32_t block_size,
                      int32_t last_block, double* cell) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(bytes_Str.data());
    const size_t count = bytes_Str.length() / 2;
    if (little)
        return old_format ? convert_cells_as<true, true>(bytes, count, block_size, last_block, cell)
                          : convert_cells_as<true, false>(bytes, count, block_size, last_block, cell);
    return old_format ? convert_cells_as<false, true>(bytes, count, block_size, last_block, cell)
                      : convert_cells_as<false, false>(bytes, count, block_size, last_block, cell);
}

void send_header_field(const char* label, int32_t value) {
    debug_output(string_concat_cstr(cstr_concat_int(label, value), "\n"));
}

}  // namespace

double load_fmp_map(const RuntimeString& file_Str, MapHeader& mapheader, BlockArray& blockdata,
                    AnimArray& anidata, MapGrid& mapdata, FmpLoadStop* stop) {
    // Every return goes through here, so that the caller learns where the load ended.
    auto end_at = [stop](FmpLoadStop where) {
        if (stop) *stop = where;
        return 0.0;
    };
    const char* layers_Str[8] = {"BODY", "LYR1", "LYR2", "LYR3", "LYR4", "LYR5", "LYR6", "LYR7"};
    double length = 0;

    file_open(filenr, file_Str, 1);
    RuntimeString id_Str;
    file_read_string(filenr, id_Str, 4);
    if (string_differs_cstr(id_Str, "FORM")) return end_at(FmpLoadStop::no_container);
    read_long(filenr, mapheader);  // the form length, not used
    file_read_string(filenr, id_Str, 4);
    if (string_differs_cstr(id_Str, "FMAP")) return end_at(FmpLoadStop::no_container);

    length = restart_and_find(file_Str, "MPHD", mapheader);
    if (length == -1) return end_at(FmpLoadStop::no_header);

    mapheader.mapverhigh = read_byte();
    mapheader.mapverlow = read_byte();
    int32_t version = mapheader.mapverhigh + mapheader.mapverlow / 10;
    bool old_format = version < 1;
    mapheader.lsb = read_byte();
    mapheader.maptype = read_byte();
    mapheader.mapwidth = read_short_field(mapheader);
    mapheader.mapheight = read_short_field(mapheader);
    mapheader.mphdpad1 = read_short_field(mapheader);
    mapheader.mphdpad2 = read_short_field(mapheader);
    mapheader.blockwidth = read_short_field(mapheader);
    mapheader.blockheight = read_short_field(mapheader);
    mapheader.blockdepth = read_short_field(mapheader);
    mapheader.blockgfxsize = static_cast<int32_t>(static_cast<uint32_t>(mapheader.blockwidth) *
                                                  static_cast<uint32_t>(mapheader.blockheight) *
                                                  static_cast<uint32_t>(mapheader.blockdepth / 8));
    mapheader.blockstrsize = read_short_field(mapheader);
    mapheader.numblockstr = read_short_field(mapheader);
    mapheader.numblockgfx = read_short_field(mapheader);
    mapheader.ckey8bit = read_byte();
    mapheader.ckeyr = read_byte();
    mapheader.ckeyg = read_byte();
    mapheader.ckeyb = read_byte();
    mapheader.mphdtail1 = read_short_field(mapheader);
    mapheader.mphdtail2 = read_short_field(mapheader);
    mapheader.mphdtail3 = read_short_field(mapheader);
    mapheader.mphdtail4 = read_short_field(mapheader);
    mapheader.mphdtail5 = read_short_field(mapheader);
    mapheader.mphdtail6 = read_short_field(mapheader);

    send_header_field("mapheader.mapverhigh=", mapheader.mapverhigh);
    send_header_field("mapheader.mapverlow=", mapheader.mapverlow);
    send_header_field("mapheader.lsb=", mapheader.lsb);
    send_header_field("mapheader.maptype=", mapheader.maptype);
    send_header_field("mapheader.mapwidth=", mapheader.mapwidth);
    send_header_field("mapheader.mapheight=", mapheader.mapheight);
    send_header_field("mapheader.blockwidth=", mapheader.blockwidth);
    send_header_field("mapheader.blockheight=", mapheader.blockheight);
    send_header_field("mapheader.blockdepth=", mapheader.blockdepth);
    send_header_field("mapheader.blockstrsize=", mapheader.blockstrsize);
    send_header_field("mapheader.numblockstr=", mapheader.numblockstr);
    send_header_field("mapheader.numblockgfx=", mapheader.numblockgfx);
    // The label names the 8-bit key; the values are the three colour-key bytes.
    RuntimeString ckey_Str = cstr_concat_int("mapheader.ckey8bit: ", mapheader.ckeyr);
    ckey_Str = string_concat_int(string_concat_cstr(ckey_Str, " "), mapheader.ckeyg);
    ckey_Str = string_concat_int(string_concat_cstr(ckey_Str, " "), mapheader.ckeyb);
    debug_output(string_concat_cstr(ckey_Str, "\n"));

    set_transparent_colour((mapheader.ckeyr & 0xFF) + (mapheader.ckeyg & 0xFF) * 256 + (mapheader.ckeyb & 0xFF) * 65536);

    length = restart_and_find(file_Str, "BKDT", mapheader);
    if (length == -1) return end_at(FmpLoadStop::no_blocks);

    block_array_redim(blockdata, 0, 0, 0, 0);
    Block block_data;
    for (int32_t n = 0; n < mapheader.numblockstr; ++n) {
        block_data.bg = read_long_field(mapheader);
        block_data.fg1 = read_long_field(mapheader);
        block_data.fg2 = read_long_field(mapheader);
        block_data.fg3 = read_long_field(mapheader);
        if (old_format) {
            block_data.bg = divide_or_keep(block_data.bg, mapheader.blockgfxsize);
            block_data.fg1 = divide_or_keep(block_data.fg1, mapheader.blockgfxsize);
            block_data.fg2 = divide_or_keep(block_data.fg2, mapheader.blockgfxsize);
            block_data.fg3 = divide_or_keep(block_data.fg3, mapheader.blockgfxsize);
        }
        block_data.user1 = read_long_field(mapheader);
        block_data.user2 = read_long_field(mapheader);
        block_data.user3 = read_short_field(mapheader);
        block_data.user4 = read_short_field(mapheader);
        block_data.user5 = read_byte();
        block_data.user6 = read_byte();
        block_data.user7 = read_byte();
        int32_t flags = read_byte();
        block_data.solid_top = (flags >> 0) & 1;
        block_data.solid_right = (flags >> 1) & 1;
        block_data.solid_bottom = (flags >> 2) & 1;
        block_data.solid_left = (flags >> 3) & 1;
        block_data.flag4 = (flags >> 4) & 1;
        block_data.flag5 = (flags >> 5) & 1;
        block_data.flag6 = (flags >> 6) & 1;
        block_data.bridge = (flags >> 7) & 1;
        block_array_push(blockdata, block_data);
    }

    length = restart_and_find(file_Str, "ANDT", mapheader);
    anim_array_redim(anidata, 0, 0, 0, 0);
    read_andt(filenr, length, anidata);

    int32_t layer = 0;
    for (int32_t chunk = 0; chunk < 8; ++chunk) {
        const char* id = layers_Str[chunk];
        length = restart_and_find(file_Str, id, mapheader);
        if (length > 0) {
            // A layer needs width x height 16-bit values; a file that cannot hold them would
            // end in a short read, so end it before sizing the grid for them.
            int64_t cells = int64_t(mapheader.mapwidth) * mapheader.mapheight;
            if (file_remaining(filenr) < cells * 2) {
                runtime_fatal(kErrorShortRead, "map file '" + file_Str.str() + "': layer " + id + " needs " +
                                                   std::to_string(cells * 2) + " bytes, the file holds " +
                                                   std::to_string(file_remaining(filenr)) + " after its header");
            }
            // Room for as many layers as the file can still hold, reserved before the first:
            // the layers added later then never move the ones already read.
            if (layer == 0 && cells > 0)
                mapdata.reserve(cells * std::min<int64_t>(8 - chunk, file_remaining(filenr) / (cells * 2)));
            // Re-dimensioned to one more layer, whose cells are then all written from the
            // file: they are handed over as one run (x varying fastest, then y) and are not
            // zeroed before. The file's bytes are read and converted 32 KiB at a time.
            const int32_t last_block = block_array_bound(blockdata, 0) - 1;
            const bool little = mapheader.lsb == 1;
            mapdata.redim_and_write_last(
                mapheader.mapwidth, mapheader.mapheight, layer + 1, 0, [&](double* cell, int64_t count) {
                    RuntimeString bytes_Str;
                    for (int64_t done = 0; done < count; done += kCellsPerRead) {
                        file_read_string(filenr, bytes_Str, static_cast<int>(std::min(kCellsPerRead, count - done) * 2));
                        cell = convert_cells(bytes_Str, little, old_format, mapheader.blockstrsize, last_block, cell);
                    }
                });
            layer += 1;
        }
    }
    mapheader.numlayers = layer;
    return end_at(FmpLoadStop::complete);
}

std::vector<std::string> fmp_map_shortfalls(FmpLoadStop stop, const MapHeader& mapheader) {
    switch (stop) {
        case FmpLoadStop::no_container:
            return {"is not an FMP map (no FORM/FMAP container header)"};
        case FmpLoadStop::no_header:
            return {"has no map header (no MPHD chunk)"};
        case FmpLoadStop::no_blocks:
        case FmpLoadStop::complete:
            break;
    }
    // The header was read: its block size, then what the chunks after it gave.
    std::vector<std::string> lacks;
    if (mapheader.blockwidth <= 0 || mapheader.blockheight <= 0)
        lacks.push_back("gives a block size of " + std::to_string(mapheader.blockwidth) + " x " +
                        std::to_string(mapheader.blockheight) + " pixels");
    if (stop == FmpLoadStop::no_blocks)
        lacks.push_back("has no block records (no BKDT chunk)");
    else if (mapheader.numlayers <= 0)
        lacks.push_back("has no layer (no BODY or LYR1 to LYR7 chunk with cells)");
    return lacks;
}
