#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ItemArray.h"

namespace {

struct ModeLike {
    UINT width, height, refresh, format;
};

TEST(ItemArray, GrowsBy16Then32Then64AndKeepsValuesInOrder) {
    CItemArray array(ValueItems, sizeof(ModeLike));
    struct Step {
        UINT itemsAdded;
        UINT capacity;
    };
    const Step steps[] = {{1, 16}, {16, 16}, {17, 32}, {32, 32}, {33, 64}};
    UINT added = 0;
    for (const Step& step : steps) {
        while (added < step.itemsAdded) {
            ModeLike mode = {added, added * 2, 60, 22};
            ASSERT_EQ(S_OK, array.Add(&mode));
            ++added;
        }
        EXPECT_EQ(step.capacity, array.Capacity()) << "after " << step.itemsAdded << " items";
    }
    ASSERT_EQ(33u, array.Count());
    for (UINT i = 0; i < array.Count(); ++i) {
        const ModeLike* mode = static_cast<ModeLike*>(array.GetItem(i));
        EXPECT_EQ(i, mode->width) << "item " << i;
        EXPECT_EQ(i * 2, mode->height) << "item " << i;
    }
}

TEST(ItemArray, PointerItemsStoreWholePointersWhateverSizeIsGiven) {
    CItemArray array(PointerItems, 16);
    EXPECT_EQ(sizeof(void*), array.ItemSize());
    std::vector<int> records(40);
    for (int& record : records) ASSERT_EQ(S_OK, array.Add(&record));
    for (UINT i = 0; i < records.size(); ++i) EXPECT_EQ(&records[i], array.GetItem(i)) << "item " << i;
    // A pointer above 4 GiB must come back whole on a 64-bit build.
    void* high = reinterpret_cast<void*>(static_cast<uintptr_t>(~uintptr_t(0) - 15));
    ASSERT_EQ(S_OK, array.Add(high));
    EXPECT_EQ(high, array.GetItem(array.Count() - 1));
    EXPECT_TRUE(array.Contains(high));
    EXPECT_TRUE(array.Contains(&records[7]));
    int other = 0;
    EXPECT_FALSE(array.Contains(&other));
}

TEST(ItemArray, ZeroSizedValueArrayRefusesEveryAdd) {
    CItemArray array(ValueItems, 0);
    int value = 5;
    EXPECT_EQ(E_FAIL, array.Add(&value));
    EXPECT_EQ(E_FAIL, array.Add(&value));
    EXPECT_EQ(0u, array.Count());
}

TEST(ItemArray, ContainsComparesValuesNotAddresses) {
    CItemArray array(ValueItems, sizeof(UINT));
    UINT format = 22;
    EXPECT_FALSE(array.Contains(&format));
    ASSERT_EQ(S_OK, array.Add(&format));
    UINT sameValueElsewhere = 22;
    UINT otherValue = 23;
    EXPECT_TRUE(array.Contains(&sameValueElsewhere));
    EXPECT_FALSE(array.Contains(&otherValue));
}

TEST(ItemArray, ClearKeepsStorageForReuse) {
    CItemArray array(ValueItems, sizeof(UINT));
    for (UINT i = 0; i < 20; ++i) ASSERT_EQ(S_OK, array.Add(&i));
    void* storage = array.GetItem(0);
    array.Clear();
    EXPECT_EQ(0u, array.Count());
    EXPECT_EQ(32u, array.Capacity());
    UINT value = 99;
    ASSERT_EQ(S_OK, array.Add(&value));
    EXPECT_EQ(storage, array.GetItem(0));
    EXPECT_EQ(99u, *static_cast<UINT*>(array.GetItem(0)));
}

TEST(ItemArray, RemoveMovesLaterItemsDown) {
    CItemArray array(ValueItems, sizeof(UINT));
    for (UINT i = 0; i < 5; ++i) ASSERT_EQ(S_OK, array.Add(&i));
    array.Remove(1);
    ASSERT_EQ(4u, array.Count());
    const UINT expected[] = {0, 2, 3, 4};
    for (UINT i = 0; i < 4; ++i) EXPECT_EQ(expected[i], *static_cast<UINT*>(array.GetItem(i))) << "item " << i;
}

TEST(ItemArray, DestroyingPointerArrayLeavesRecordsAlive) {
    int* record = new int(42);
    {
        CItemArray array(PointerItems, 4);
        ASSERT_EQ(S_OK, array.Add(record));
    }
    EXPECT_EQ(42, *record);
    delete record;
}

}  // namespace
