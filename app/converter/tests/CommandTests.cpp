/*
 * Runs the converter model's commands (keys, swipes, swap, copy, paste, fee, rounding and rate
 * shortcuts) and checks the input text, the settings and what the delegate is told. The fixture
 * supplies the model, an undo manager, a clipboard, virtual time and a recorder of feedback,
 * shakes and notices. The held rates turn 1 USD into 0.9 EUR, which explains the expected amounts.
 * Tests clear the recorder when earlier steps would blur what they compare.
 */
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "app/converter/tests/support/ConverterTestSupport.hpp"
#include "app/preferences/SettingsKeys.hpp"

namespace {

using converter_testing::ConverterTest;

class Commands : public ConverterTest {};

TEST_F(Commands, AcceptedKeysLeaveOneUndoEntryRefusedOnesShake) {
    type("5%");
    EXPECT_EQ(recorder->feedback, (std::vector<int>{1, 1}));
    // One entry per accepted key, two for "5%".
    EXPECT_EQ(undo->undoCount(), 2u);
    // A digit cannot follow the percent sign, so the text stays, the input label shakes and no
    // undo entry is made.
    type("3");
    EXPECT_EQ(model->inputNumberString(), "5%");
    EXPECT_EQ(recorder->feedback.back(), 3);
    EXPECT_EQ(recorder->shakes, std::vector<ShakeTarget>{ShakeTarget::inputExpressionLabel});
    EXPECT_EQ(undo->undoCount(), 2u);

    // An operator on an empty input keeps it empty, yet counts as an accepted key.
    model->setInputNumberString("");
    recorder->clear();
    type("+");
    EXPECT_EQ(model->inputNumberString(), "");
    EXPECT_EQ(recorder->feedback, std::vector<int>{1});
    // Only the key added an entry; setting the text directly did not, or the count would be 4.
    EXPECT_EQ(undo->undoCount(), 3u);
}

TEST_F(Commands, UndoAndRedoAlternateWithoutALimit) {
    type("12");
    model->kbBackspaceTapped();
    EXPECT_EQ(model->inputNumberString(), "1");
    EXPECT_EQ(recorder->feedback.back(), 4);
    // Repeating the pair shows that an undo followed by a redo uses up no entries.
    for (int round = 0; round < 3; ++round) {
        model->kbUndo();
        EXPECT_EQ(model->inputNumberString(), "12");
        model->kbRedo();
        EXPECT_EQ(model->inputNumberString(), "1");
    }
    // From "1" the three steps lead through "12" and "1" back to "0", undoing the backspace and
    // then both digits.
    model->kbUndo();
    model->kbUndo();
    model->kbUndo();
    EXPECT_EQ(model->inputNumberString(), "0");
    EXPECT_FALSE(undo->canUndo());
    // Keys undo silently.
    EXPECT_TRUE(recorder->notices.empty());
    EXPECT_EQ(recorder->feedback, (std::vector<int>{1, 1, 4}));
}

TEST_F(Commands, BackspaceAndAllClear) {
    // There is nothing to delete from the initial "0", so this is refused like a wrong key and
    // leaves no entry.
    model->kbBackspaceTapped();
    EXPECT_EQ(recorder->shakes, std::vector<ShakeTarget>{ShakeTarget::inputExpressionLabel});
    EXPECT_EQ(recorder->feedback, std::vector<int>{3});
    EXPECT_FALSE(undo->canUndo());

    // All clear on "0" still leaves an entry, whose undo restores "0".
    model->kbACBtnTapped();
    EXPECT_EQ(recorder->feedback.back(), 5);
    ASSERT_TRUE(undo->canUndo());
    model->kbUndo();
    EXPECT_EQ(model->inputNumberString(), "0");

    type("7");
    model->kbBackspaceTapped();
    // Deleting the last digit gives "0", not an empty text.
    EXPECT_EQ(model->inputNumberString(), "0");
}

TEST_F(Commands, SwipesUndoWithNotices) {
    type("7");
    // The left swipe undoes and the right one redoes. The second left swipe finds nothing and
    // reports an error, yet the redo entry survives it.
    model->handleLeftSwipe();
    EXPECT_EQ(model->inputNumberString(), "0");
    model->handleLeftSwipe();
    model->handleRightSwipe();
    EXPECT_EQ(model->inputNumberString(), "7");
    model->handleRightSwipe();
    const std::vector<ConverterNotice> expected = {
        {"Undo", false}, {"Nothing to Undo", true}, {"Redo", false}, {"Nothing to Redo", true}};
    EXPECT_EQ(recorder->notices, expected);
    // The leading 1 comes from typing the 7. A swipe that works gives 14 and one with nothing to
    // do gives 3.
    EXPECT_EQ(recorder->feedback, (std::vector<int>{1, 14, 3, 14, 3}));
}

TEST_F(Commands, NoticeIsFullyVisibleForASecondThenFades) {
    model->kbCopy();
    EXPECT_EQ(model->noticeAlpha(), 1);
    time.advance(1.0);
    EXPECT_EQ(model->noticeAlpha(), 1);
    // The fade takes 0.15 seconds, so 0.075 seconds into it the notice is half visible, and after
    // the same time again it is gone.
    time.advance(0.075);
    EXPECT_NEAR(model->noticeAlpha(), 0.5, 1e-6);
    time.advance(0.075);
    EXPECT_FALSE(model->visibleNotice());
    // A new notice during a fade shows at once.
    model->showNotice("Later", false);
    EXPECT_EQ(model->visibleNotice(), (ConverterNotice{"Later", false}));
}

TEST_F(Commands, SwapTwiceIsTheIdentityAndKeepsTheInput) {
    type("10");
    // Taken before the swaps, to show below that swapping is no undoable edit.
    const std::size_t entries = undo->undoCount();
    model->kbSwapBtnTapped();
    EXPECT_EQ(UserDefaultsManager::inputCurrencyCode(), "EUR");
    EXPECT_EQ(UserDefaultsManager::outputCurrencyCode(), "USD");
    EXPECT_EQ(model->currentOutputCurrencyCode(), "USD");
    ASSERT_FALSE(recorder->changes.empty());
    // A swap is reported as one animated change covering both currencies.
    EXPECT_TRUE(recorder->changes.back().animated);
    EXPECT_TRUE(recorder->changes.back().inputChanged && recorder->changes.back().outputChanged);
    model->kbSwapBtnTapped();
    EXPECT_EQ(model->currentInputCurrencyCode(), "USD");
    EXPECT_EQ(model->currentOutputCurrencyCode(), "EUR");
    EXPECT_EQ(model->inputNumberString(), "10");
    EXPECT_EQ(undo->undoCount(), entries);
    EXPECT_EQ(recorder->feedback.back(), 10);
}

TEST_F(Commands, CopyPutsTheShownResultOnTheClipboard) {
    type("1000");
    model->kbCopy();
    // 1000 USD at 0.9 is 900 EUR. The copied text is the output line as shown, with its symbol and
    // leading blank.
    EXPECT_EQ(clipboard->text, " \u20AC 900");
    EXPECT_EQ(recorder->notices.back(), (ConverterNotice{"Copied", false}));
    EXPECT_EQ(recorder->feedback.back(), 14);

    UserDefaultsManager::setOutputCurrencyCode("JPY"); // no rate: nothing shown, nothing copied
    model->updateCurrencies(false);
    model->kbCopy();
    // Copying without a result empties the clipboard, so the earlier amount cannot be pasted by
    // mistake.
    EXPECT_EQ(clipboard->text, std::nullopt);
}

TEST_F(Commands, PasteReadsTheNumberInTheLocale) {
    struct Row {
        const char* locale;
        const char* before;
        std::optional<std::string> clipboard;
        const char* after;
        const char* notice;
    };
    // A pasted number replaces a finished number but is appended after an operator or an opening
    // bracket. A negative one is written with the typographic minus and is refused directly after
    // an operator. In the "abc" row the three letters are stripped like a currency code and
    // nothing is left; "hunter2!" starts with six letters, too many to strip. A missing text and
    // an empty one both give the notice about the empty clipboard.
    const Row rows[] = {
        {"en_US", "7", "\u20AC 1,234.50", "1234.50", "Pasted"},
        {"de_DE", "7", "1.234,50 \u20AC", "1234.50", "Pasted"},
        {"en_US", "7\u00D7", "42", "7\u00D742", "Pasted"},
        {"en_US", "7", "-3", "\u22123", "Pasted"},
        {"en_US", "(", "-3", "(\u22123", "Pasted"},
        {"en_US", "7\u00D7", "-3", "7\u00D7", "Paste error"},
        {"en_US", "7", "abc", "7", "Paste error"},
        {"en_US", "7", "hunter2!", "7", "Paste error"},
        {"en_US", "7", std::nullopt, "7", "Paste error - Clipboard empty."},
        {"en_US", "7", "", "7", "Paste error - Clipboard empty."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.locale) + " " + row.clipboard.value_or("(none)"));
        locale.reset();
        locale.emplace(row.locale);
        model->setInputNumberString(row.before);
        clipboard->text = row.clipboard;
        recorder->clear();
        model->kbPasteWithDisableHaptic(false);
        EXPECT_EQ(model->inputNumberString(), row.after);
        // Exactly one notice per paste, whether it worked or not.
        ASSERT_EQ(recorder->notices.size(), 1u);
        EXPECT_EQ(recorder->notices[0].text, row.notice);
        EXPECT_EQ(recorder->notices[0].isError, std::string(row.notice) != "Pasted");
        EXPECT_EQ(recorder->feedback, std::vector<int>{std::string(row.notice) == "Pasted" ? 14 : 3});
    }
}

TEST_F(Commands, PasteWithoutFeedbackAndUndo) {
    type("7");
    clipboard->text = "42";
    recorder->clear();
    // The flag silences the feedback alone; the notice still appears.
    model->kbPasteWithDisableHaptic(true);
    EXPECT_EQ(model->inputNumberString(), "42");
    EXPECT_TRUE(recorder->feedback.empty());
    EXPECT_EQ(recorder->notices.size(), 1u);
    // The replacement of "7" by "42" is a single undo step.
    model->kbUndo();
    EXPECT_EQ(model->inputNumberString(), "7");
    clipboard->text = "x";
    model->kbPasteWithDisableHaptic(true);
    // A failed paste keeps quiet too when feedback is disabled.
    EXPECT_TRUE(recorder->feedback.empty());
}

TEST_F(Commands, AHugePasteIsRefusedQuickly) {
    clipboard->text = std::string(10000, '9');
    // This measures real time with the steady clock, as the fixture's clock moves just when a test
    // advances it.
    const auto start = std::chrono::steady_clock::now();
    model->kbPasteWithDisableHaptic(false);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(model->inputNumberString(), "0");
    EXPECT_EQ(recorder->notices.back().text, "Paste error");
    EXPECT_LT(took, std::chrono::milliseconds(200));
}

TEST_F(Commands, FeeAndRoundingCommandsWriteSettingsAndRecalculate) {
    type("100");
    int themePokes = 0;
    // Counts how often the theme property notifies its observers; each of the three commands below
    // must cause exactly one notification. The token has to stay in scope for the observation to
    // last.
    auto token = settings->observe(UserDefaultsManager::Property::themeModeSelected, [&] { ++themePokes; });

    model->kbAddTransactionfee();
    EXPECT_TRUE(settings->groupBool(SettingsKey::showTaxValue));
    // 100 USD gives 90 EUR, and the default fee of 2.5% adds 2.25.
    EXPECT_DOUBLE_EQ(shownResult().shown, 92.25);
    EXPECT_EQ(recorder->keyArrangements, 1);
    model->kbSubTransactionfee();
    EXPECT_FALSE(settings->groupBool(SettingsKey::showTaxValue));
    EXPECT_DOUBLE_EQ(shownResult().shown, 90);
    EXPECT_EQ(recorder->feedback, (std::vector<int>{1, 1, 1}));

    model->kbToggleCurrencyRounding();
    EXPECT_FALSE(UserDefaultsManager::isCurrencyRoundingEnabled());
    // With currency rounding off, the amount is written as a plain number without the symbol.
    EXPECT_EQ(shownResult().outputText, "90");
    EXPECT_EQ(recorder->feedback.back(), 0);
    EXPECT_EQ(themePokes, 3);
}

TEST_F(Commands, FixedPairIsUpperCasedCustomRateIsNot) {
    model->kbQuickCurrencyChangeWithCurrencyArray({"gbp", "eur"});
    EXPECT_EQ(UserDefaultsManager::inputCurrencyCode(), "GBP");
    EXPECT_EQ(UserDefaultsManager::outputCurrencyCode(), "EUR");
    EXPECT_EQ(recorder->themeRefreshes, 1);
    EXPECT_TRUE(recorder->feedback.empty());

    // The codes are stored exactly as passed, here in lower case, both as the current pair and as
    // the pair of the custom rate. Because the two agree, the custom rate applies.
    model->kbCustomRateWithCurrencyArray({"gbp", "eur"}, 1.25);
    auto& group = settings->appGroupDefaults();
    EXPECT_EQ(UserDefaultsManager::inputCurrencyCode(), "gbp");
    EXPECT_EQ(group.stringForKey(SettingsKey::customRateInputCurrencyCode), "gbp");
    EXPECT_EQ(group.stringForKey(SettingsKey::customRateOutputCurrencyCode), "eur");
    EXPECT_EQ(group.doubleForKey(SettingsKey::customRateValue), 1.25);
    EXPECT_TRUE(group.boolForKey(SettingsKey::showCustomRate));
    EXPECT_EQ(recorder->feedback, std::vector<int>{10});
    EXPECT_TRUE(shownResult().customRate);

    model->customRateBtnTapped();
    // The button switches the custom rate off but leaves its value stored, as the last check of
    // this test confirms.
    EXPECT_FALSE(group.boolForKey(SettingsKey::showCustomRate));
    EXPECT_EQ(recorder->feedback.back(), 0);

    // Fewer than two codes write nothing.
    model->kbQuickCurrencyChangeWithCurrencyArray({"JPY"});
    model->kbCustomRateWithCurrencyArray({}, 3);
    EXPECT_EQ(UserDefaultsManager::inputCurrencyCode(), "gbp");
    EXPECT_EQ(group.doubleForKey(SettingsKey::customRateValue), 1.25);
}

TEST_F(Commands, WithoutAnUndoManagerEditsStillHappen) {
    // The new model replaces the fixture's and knows no delegate yet, so the recorder has to be
    // attached again.
    model = ConverterModel::make({forex, nullptr, clipboard, nullptr});
    model->setDelegate(recorder);
    type("12");
    model->kbBackspaceTapped();
    EXPECT_EQ(model->inputNumberString(), "1");
    // With no undo manager a swipe reports the same notice as an empty undo history.
    model->handleLeftSwipe();
    EXPECT_EQ(recorder->notices.back(), (ConverterNotice{"Nothing to Undo", true}));
}

} // namespace
