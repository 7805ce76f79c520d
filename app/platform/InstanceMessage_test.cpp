// The instance protocol's messages: what goes out comes back the same, and what is not a flat
// object of the known kinds is refused with a reason.
#include "app/platform/InstanceMessage.h"

#include <gtest/gtest.h>

#include "app/platform/InstanceProtocol.h"

namespace {

TEST(InstanceMessageTest, EveryKindOfValueComesBackAsItWasSent) {
    // Holds a byte from 0x80 up, an escape control byte, a newline, a tab, quotes, a backslash and
    // 0x7F, so each branch of Quote is used.
    const std::string bytes = "caf\xE9 \x1b[2J\n\t\"q\"\\ \x7F";
    // MakeInstanceMessage puts version in first, which is checked below; the overloads of Set pick
    // the Value kind from each argument's type.
    const InstanceMessage sent = MakeInstanceMessage()
                                     .Set("text", bytes)
                                     .Set("utf8", "Ğ €")
                                     .Set("number", -42)
                                     .Set("yes", true)
                                     .Set("no", false)
                                     .Set("list", InstanceMessage::Strings{"", bytes, "x"});
    const std::string line = sent.Line();
    // Quote escapes every newline, so the only '\n' is the one Line adds at the end.
    ASSERT_EQ(line.find('\n'), line.size() - 1) << "one line, whatever the text holds";
    std::string problem;
    const std::optional<InstanceMessage> got =
        InstanceMessage::Parse(std::string_view(line).substr(0, line.size() - 1), &problem);
    ASSERT_TRUE(got) << problem;
    EXPECT_EQ(*got->Text("text"), bytes);
    EXPECT_EQ(*got->Text("utf8"), "Ğ €");
    EXPECT_EQ(got->Number("number"), -42);
    EXPECT_EQ(got->Flag("yes"), true);
    EXPECT_EQ(got->Flag("no"), false);
    EXPECT_EQ(*got->List("list"), (InstanceMessage::Strings{"", bytes, "x"}));
    EXPECT_EQ(got->Number("version"), kInstanceProtocolVersion);
    // A member asked for as another kind is not there.
    EXPECT_EQ(got->Text("number"), nullptr);
    EXPECT_FALSE(got->Number("text"));
    EXPECT_EQ(got->List("missing"), nullptr);
}

TEST(InstanceMessageTest, OtherWritersJsonIsRead) {
    const std::optional<InstanceMessage> m =
        InstanceMessage::Parse(R"( { "a" : "\u00e9\ud83d\ude00\/" , "b":[ ] ,"c":0, "d" :-7 } )");
    ASSERT_TRUE(m);
    EXPECT_EQ(*m->Text("a"), "\xC3\xA9\xF0\x9F\x98\x80/");
    EXPECT_TRUE(m->List("b")->empty());
    EXPECT_EQ(m->Number("c"), 0);
    EXPECT_EQ(m->Number("d"), -7);
    EXPECT_TRUE(InstanceMessage::Parse("{}"));
}

TEST(InstanceMessageTest, WhatIsNoFlatObjectIsRefusedWithAReason) {
    // Each line must fail with a problem containing its text. The 20-digit number fails at its
    // 19th digit; tru matches no word and no '[', so it has no known kind.
    const std::pair<const char*, const char*> cases[] = {
        {"", "expected '{'"},
        {"[]", "expected '{'"},
        {"{\"a\":1", "expected '}'"},
        {"{\"a\":1} x", "bytes after the object"},
        {"{\"a\":{\"b\":1}}", "a nested object"},
        {"{\"a\":[1]}", "other than strings"},
        {"{\"a\":null}", "no known kind"},
        {"{\"a\":1.5}", "not whole"},
        {"{\"a\":1e3}", "not whole"},
        {"{\"a\":0123}", "malformed number"},
        {"{\"a\":12345678901234567890}", "too large"},
        {"{\"a\":\"x}", "unterminated"},
        {"{\"a\":\"\\q\"}", "unknown escape"},
        {"{\"a\":\"\\u12\"}", "escape"},
        {"{\"a\":\"\\ud800\"}", "lone surrogate"},
        {"{\"a\":\"\\udc00\"}", "lone surrogate"},
        {"{\"a\":\"x\ty\"}", "control character"},
        {"{\"a\":1,\"a\":2}", "given twice"},
        {"{a:1}", "member name"},
        {"{\"a\":tru}", "no known kind"},
    };
    // SCOPED_TRACE names the line in any failure message.
    for (const auto& [line, why] : cases) {
        SCOPED_TRACE(line);
        std::string problem;
        EXPECT_FALSE(InstanceMessage::Parse(line, &problem));
        EXPECT_NE(problem.find(why), std::string::npos) << problem;
    }
}

TEST(InstanceMessageTest, AnotherVersionIsNamedInTheProblem) {
    // A message from MakeInstanceMessage carries this version, so there is no problem; a version
    // held as the string "1" counts as none.
    EXPECT_EQ(InstanceVersionProblem(MakeInstanceMessage(), "the request"), "");
    EXPECT_NE(InstanceVersionProblem(InstanceMessage().Set("version", 2), "the request")
                  .find("the request speaks protocol version 2, this side version 1"),
              std::string::npos);
    EXPECT_NE(InstanceVersionProblem(InstanceMessage().Set("version", "1"), "the request")
                  .find("names no protocol version"),
              std::string::npos);
}

}  // namespace
