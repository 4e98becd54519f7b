/*
 * Checks that loadText returns the German texts complete, umlaut and final line break included,
 * and an empty string for id 9999.
 */
#include <gtest/gtest.h>

#include "messages/messages.h"

TEST(LoadText, LoadsTheGermanTextsWhole) {
    EXPECT_EQ(loadText(210), L"Main class in der INI-Datei nicht spezifiziert.");
    EXPECT_EQ(loadText(228), L"nicht genügend Arbeitsspeicher");
    EXPECT_EQ(loadText(202), L"Windows Fehler: %s (Fehlernummer = %d).\n");
    EXPECT_EQ(loadText(206).size(), 125u);
}

TEST(LoadText, UnknownIdIsEmpty) { EXPECT_EQ(loadText(9999), L""); }
