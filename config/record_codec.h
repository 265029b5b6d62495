// The records of the lists of TARNIX.BIN, field by field.
//
// RecordCodec<T> gives the record size of one list and writes or reads one
// record of exactly that size; the writer and the reader of the variable part
// walk every list through it.
#pragma once

#include <cstddef>

#include "config/byte_io.h"
#include "config/configuration.h"

namespace tx {

template <class Record>
struct RecordCodec;

#define TX_RECORD_CODEC(Record, bytes)                      \
  template <>                                               \
  struct RecordCodec<Record> {                              \
    static constexpr size_t kSize = bytes;                  \
    static void Write(ByteWriter& out, const Record& entry); \
    static Record Read(ByteReader& in);                     \
  }

TX_RECORD_CODEC(NodelistDef, 611);
TX_RECORD_CODEC(ExecEntry, 90);
TX_RECORD_CODEC(MagicEntry, 82);
TX_RECORD_CODEC(ModemSource, 16);
TX_RECORD_CODEC(DialSource, 64);
TX_RECORD_CODEC(CostSource, 79);
TX_RECORD_CODEC(NodeOverrideSource, 140);
TX_RECORD_CODEC(NodeInclExclSource, 35);

#undef TX_RECORD_CODEC

// The record that ends a list: its own size, every byte '*'.
std::vector<uint8_t> EndRecordBytes(size_t size);
// Whether a record is an end record; of a longer record only the first 101
// bytes are looked at.
bool IsEndRecord(std::span<const uint8_t> record);

}  // namespace tx
