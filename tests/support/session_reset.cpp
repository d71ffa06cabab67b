// Linked into test executables whose cases share the layer: after each case the
// layer is back to a fresh process's state, so the executable passes run whole.
#include <gtest/gtest.h>

#include "automation/automation.h"

namespace {

class SessionReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { plat::automation::resetSession(); }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SessionReset);
    return true;
}();

}  // namespace
