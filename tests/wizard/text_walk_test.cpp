// Outside text that is not ASCII in the real wizard in tmux: release notes
// with typographic characters in the F10 viewer, under a version name that
// holds a line break.
#include <cstdlib>

#include "wizard_session.h"

namespace {

using namespace wizard_test;

// The columns (characters here: none of the texts is wide) between the
// text and the vertical borders of the viewer on each side of it.
struct Margins {
    int left = -1;
    int right = -1;
};

Margins margins_of(const std::string &screen, const std::string &text) {
    const std::string border = "\xe2\x94\x82";  // │
    auto columns = [](const std::string &s) {
        return static_cast<int>(std::mbstowcs(nullptr, s.c_str(), 0));
    };
    for (const std::string &line : screen_lines(screen)) {
        size_t at = line.find(text);
        if (at == std::string::npos)
            continue;
        size_t before = line.rfind(border, at);
        size_t after = line.find(border, at + text.size());
        if (before == std::string::npos || after == std::string::npos)
            return {};
        return {columns(line.substr(before + border.size(), at - before - border.size())),
                columns(line.substr(at + text.size(), after - at - text.size()))};
    }
    return {};
}

TEST(TextWalkTest, ReleaseNotesWithTypographicCharactersFitTheViewer) {
    testkit::FixtureRepo repo(index_only());
    std::string accents;
    for (int i = 0; i < 60; ++i)
        accents += "\xc3\xa9";
    add_release_notes_text(repo, "</B>What is new in 4.7<!B>\n"
                            "<C>R\xc3\xa9sum\xc3\xa9 \xe2\x80\x94 caf\xc3\xa9\n"
                            "<R>na\xc3\xafve\n"
                            "Downloads are \xe2\x80\x9c" "faster\xe2\x80\x9d \xe2\x80\xa6 d\xc3\xa9j\xc3\xa0 vu.\n" +
                                accents + "\n"
                            "A stray escape\x1b here.\n");
    // The version's name comes with a line break and accents.
    const std::string index_path = "cvkitrunner/data/index.xml";
    std::string index = repo.file(index_path);
    const std::string name = "<name>Calivane Orvelle 4.7</name>";
    size_t at = index.find(name);
    ASSERT_NE(at, std::string::npos);
    index.replace(at, name.size(),
                  "<name>Calivane Orvelle 4.7&#10;\xc3\x89" "dition sp\xc3\xa9" "ciale</name>");
    repo.write(index_path, index);

    WizardSession w(repository_conf(repo.url()));
    ASSERT_TRUE(w.reach_versions()) << w.screen();
    ASSERT_TRUE(w.go_to_row(host_version())) << w.screen();
    w.keys({"F10"});
    ASSERT_TRUE(w.wait_for(accents)) << w.screen();
    std::string screen = w.screen();

    // The title on one row of the top border.
    EXPECT_NE(screen.find("\xe2\x94\xa4 Calivane Orvelle 4.7 \xc3\x89" "dition sp\xc3\xa9" "ciale "
                          "\xe2\x94\x9c"),
              std::string::npos)
        << screen;
    // Every line fits: no scroll bar, and the long one whole.
    EXPECT_EQ(screen.find("\xe2\x96\x92"), std::string::npos) << screen;
    Margins long_line = margins_of(screen, accents);
    EXPECT_EQ(long_line.left, 0) << screen;
    const int view = long_line.left + 60 + long_line.right;
    // Centred and right-justified by the columns of their characters.
    Margins centred = margins_of(screen, "R\xc3\xa9sum\xc3\xa9 \xe2\x80\x94 caf\xc3\xa9");
    EXPECT_EQ(centred.left, (view - 13) / 2) << screen;
    EXPECT_EQ(centred.right, view - 13 - (view - 13) / 2) << screen;
    EXPECT_EQ(margins_of(screen, "na\xc3\xafve").right, 0) << screen;
    EXPECT_NE(screen.find("A stray escape^[ here."), std::string::npos) << screen;

    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_gone(accents)) << w.screen();
    ASSERT_TRUE(w.wait_for(VERSIONS)) << w.screen();
}

}  // namespace
