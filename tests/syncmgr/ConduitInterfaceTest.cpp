#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "hotsync/syncmgr/ConduitInterface.h"

namespace {

// The record as the HotSync Manager writes it, read back the way a conduit reads it.
TEST(ConduitInterfaceTest, SyncPropertiesRoundTripAtTheirOffsets) {
    const SyncPropertiesFields fields{kSyncActionHandheldOverwrites, "/home/jo/.hotsync/Jo/Orvane/",
                                      0x4F565251, 0x0102, 0x44415441};
    const auto record = EncodeSyncProperties(fields);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ((*record)[0], 2);
    EXPECT_EQ((*record)[4], '/');
    EXPECT_EQ((std::array{(*record)[908], (*record)[911], (*record)[912], (*record)[913],
                          (*record)[914]}),
              (std::array<std::uint8_t, 5>{0x51, 0x4F, 0x02, 0x01, 0x41}));
    EXPECT_EQ(DecodeSyncProperties(*record), fields);

    const std::span<const std::uint8_t> truncated(record->data(), SyncPropertiesLayout::kSize - 1);
    EXPECT_FALSE(DecodeSyncProperties(truncated).has_value());
}

TEST(ConduitInterfaceTest, ConfigRecordRoundTripAndTheConduitsAnswer) {
    const ConfigRecordFields fields{1,
                                    0x4F565251,
                                    7,
                                    "Jo",
                                    "/home/jo/.hotsync/Jo",
                                    kSyncActionSynchronize,
                                    kSyncActionDoNothing,
                                    kSyncActionDoNothing,
                                    kPreferenceNone};
    std::array<std::uint8_t, ConfigRecordLayout::kSize> record{};
    ASSERT_TRUE(EncodeConfigRecord(fields, record));
    EXPECT_EQ(ConfigRecordLayout::kDeclaredSize.Read(record), 352u);
    EXPECT_EQ(record[340], 6);
    EXPECT_EQ(DecodeConfigRecord(record), fields);

    ConfigRecordLayout::kNewAction.Write(record, kSyncActionHandheldOverwrites);
    ConfigRecordLayout::kPreferenceKind.Write(record, kPreferencePermanent);
    EXPECT_EQ((std::array{record[344], record[348]}), (std::array<std::uint8_t, 2>{2, 1}));

    const std::span<const std::uint8_t> truncated(record.data(), ConfigRecordLayout::kSize - 1);
    EXPECT_FALSE(DecodeConfigRecord(truncated).has_value());
}

TEST(ConduitInterfaceTest, TextsMustLeaveRoomForTheirNul) {
    const std::string folder(SyncPropertiesLayout::kFolder.size, 'f');
    EXPECT_FALSE(EncodeSyncProperties({kSyncActionSynchronize, folder}).has_value());
    EXPECT_TRUE(EncodeSyncProperties({kSyncActionSynchronize, folder.substr(1)}).has_value());

    std::array<std::uint8_t, ConfigRecordLayout::kSize> record{};
    record.fill(0xEE);
    ConfigRecordFields longName;
    longName.userName = std::string(ConfigRecordLayout::kUserName.size, 'n');
    EXPECT_FALSE(EncodeConfigRecord(longName, record));
    EXPECT_EQ(record[0], 0xEE) << "a record that does not fit is not written at all";

    // A field that fills all its bytes, as a careless HotSync Manager might write it.
    std::vector<std::uint8_t> properties(SyncPropertiesLayout::kSize, 0);
    std::fill_n(properties.begin() + 4, SyncPropertiesLayout::kFolder.size, 'x');
    EXPECT_EQ(DecodeSyncProperties(properties)->folder, std::string(256, 'x'));
}

} // namespace
