// A holder and a shown window to load images for, with the error boxes cleared.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "BitmapHolder.h"
#include "error_box_recorder.h"
#include "image_files.h"
#include "message_recorder.h"

class HolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        shownErrorBoxes().clear();
        recorder.registerClass("HolderHost");
        host = recorder.createTop("HolderHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    }
    std::string file(const std::string& name, const imagefiles::Bytes& bytes) {
        return imagefiles::writeFile(name, bytes);
    }

    testsupport::MessageRecorder recorder;
    HWND host = nullptr;
    BitmapHolder holder;
};
