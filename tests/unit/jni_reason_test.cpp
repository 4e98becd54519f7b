/*
 * Checks which string-table text explains a failed JNI call, and that unknown results give none.
 */
#include <gtest/gtest.h>

#include "messages/string_ids.h"
#include "vm/vm_creation.h"

TEST(JniReason, EachKnownResultHasItsText) {
    EXPECT_EQ(jniReasonTextId(JNI_ERR), kReasonUnknown);
    EXPECT_EQ(jniReasonTextId(JNI_EDETACHED), kReasonDetached);
    EXPECT_EQ(jniReasonTextId(JNI_EVERSION), kReasonVersion);
    EXPECT_EQ(jniReasonTextId(JNI_ENOMEM), kReasonNoMemory);
    EXPECT_EQ(jniReasonTextId(JNI_EEXIST), kReasonAlreadyCreated);
    EXPECT_EQ(jniReasonTextId(JNI_EINVAL), kReasonInvalidArguments);
}

TEST(JniReason, OtherResultsHaveNone) {
    // The id 0 means "no text"; -7 lies just past JNI_EINVAL, the last code with one.
    for (jint result : {-7, -100, 1, 2, 0x7fffffff}) EXPECT_EQ(jniReasonTextId(result), 0u) << result;
}
