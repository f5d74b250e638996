#include "core/RowList.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <utility>

namespace {

TFileRow Named(const std::string& name, const std::string& folder = "/src")
{
    return TFileRow{name, "1K", "", folder};
}

// Deletes one row as the window does: selects it alone, then deletes the selection.
void DeleteAt(TRowList& list, std::size_t position)
{
    list.SetSelected(position, true);
    list.DeleteSelected();
}

class RowListTest : public ::testing::Test {
protected:
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(RowListTest, SortsByTheLocalesCollation)
{
    PinLocale("en_US.UTF-8");
    TRowList list;
    for (const char* name : {"c.lbm", "B.lbm", "a.lbm", "\xea\xb0\x80.png", "A.lbm"})
        list.Add(Named(name));
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"a.lbm", "A.lbm", "B.lbm", "c.lbm", "\xea\xb0\x80.png"}));
}

TEST_F(RowListTest, CLocaleSortsByBytes)
{
    PinLocale("C");
    TRowList list;
    for (const char* name : {"c.lbm", "B.lbm", "a.lbm", "A.lbm"})
        list.Add(Named(name));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A.lbm", "B.lbm", "a.lbm", "c.lbm"}));
}

TEST_F(RowListTest, EqualNamesKeepArrivalOrderAndInvalidUtf8IsOrdered)
{
    PinLocale("en_US.UTF-8");
    TRowList list;
    list.Add(Named("same.png", "/one"));
    list.Add(Named("\xff\xfe.png"));
    list.Add(Named("same.png", "/two"));
    list.Add(Named("\xfe\xff.png"));
    ASSERT_EQ(list.Count(), 4u);
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < list.Count(); ++i)
        if (list.Row(i).Name == "same.png")
            folders.push_back(list.Row(i).Folder);
    EXPECT_EQ(folders, (std::vector<std::string>{"/one", "/two"}));
    // Whatever the collation makes of bytes that are not UTF-8, the order is total.
    TRowList again;
    for (const char* name : {"\xfe\xff.png", "same.png", "\xff\xfe.png", "same.png"})
        again.Add(Named(name));
    EXPECT_EQ(Names(again), Names(list));
}

TEST_F(RowListTest, AddsBetweenReadsStaySorted)
{
    PinLocale("C");
    TRowList list;
    list.Add(Named("m"));
    EXPECT_EQ(list.Row(0).Name, "m");
    list.Add(Named("z"));
    list.Add(Named("a"));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "m", "z"}));
    list.Add(Named("n"));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "m", "n", "z"}));
}

TEST_F(RowListTest, BatchesAddedBetweenReadsMergeIntoOneOrder)
{
    PinLocale("en_US.UTF-8");
    // Batches of every shape against the list so far: one row before all,
    // after all, among them, many among few, few among many, and repeats.
    const std::vector<std::size_t> batches = {1, 1, 2, 7, 1, 300, 3, 1000, 1, 64};
    TRowList list;
    TRowList allAtOnce;
    unsigned seed = 7;
    for (const std::size_t batch : batches) {
        for (std::size_t i = 0; i < batch; ++i) {
            seed = seed * 1103515245u + 12345u;
            const std::string name = std::string(1, "aAbBz_"[seed % 6]) + std::to_string(seed % 997) + ".png";
            list.Add(Named(name, "/" + std::to_string(i)));
            allAtOnce.Add(Named(name, "/" + std::to_string(i)));
        }
        list.Row(0);
    }
    EXPECT_EQ(list.Rows(), allAtOnce.Rows());
}

TEST_F(RowListTest, SelectionFollowsRowsAndDeleteSelectedKeepsTheRest)
{
    PinLocale("C");
    TRowList list;
    for (char c = 'j'; c >= 'a'; --c)
        list.Add(Named(std::string(1, c)));
    list.SetSelected(2, true);
    list.SetSelected(5, true);
    list.SetSelected(9, true);
    EXPECT_EQ(list.SelectedPositions(), (std::vector<std::size_t>{2, 5, 9}));
    EXPECT_EQ(SelectedRows(list).at(1).Name, "f");

    list.Add(Named("0")); // moves every row down one place; the marks move with them
    EXPECT_EQ(list.SelectedPositions(), (std::vector<std::size_t>{3, 6, 10}));

    list.DeleteSelected();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"0", "a", "b", "d", "e", "g", "h", "i"}));
    EXPECT_TRUE(list.SelectedPositions().empty());
    EXPECT_FALSE(list.ContainsName("c"));
    EXPECT_TRUE(list.ContainsName("d"));
}

// A list filled afresh keeps the selection by name: the rows still there are
// selected again, in one change, and new rows are not.
TEST_F(RowListTest, SelectionKeptByNameAcrossARefill)
{
    PinLocale("C");
    TRowList list;
    for (const char* name : {"d", "a", "c", "b"})
        list.Add(Named(name));
    list.SetSelected(0, true); // a
    list.SetSelected(2, true); // c
    const std::unordered_set<std::string> names = list.SelectedNames();
    EXPECT_EQ(names, (std::unordered_set<std::string>{"a", "c"}));

    list.Clear();
    for (const char* name : {"e", "c", "b", "d"})
        list.Add(Named(name));
    int changes = 0;
    list.SetListener(
        [&changes](TRowList::TChange change) { changes += change == TRowList::TChange::Selection; });
    list.SelectNamed(names);
    EXPECT_EQ(SelectedRows(list).size(), 1U);
    EXPECT_EQ(SelectedRows(list).at(0).Name, "c");
    EXPECT_EQ(changes, 1);
    list.SelectNamed({"x"});
    EXPECT_EQ(changes, 1) << "no row of the names: no change";
}

// A view shows the rows as last settled; what it selects there is the row it
// showed, though rows came in since that sort before it.
TEST_F(RowListTest, ASettledRowIsSelectedWhereTheViewShowedIt)
{
    PinLocale("C");
    TRowList list;
    for (const char* name : {"m", "n", "o"})
        list.Add(Named(name));
    list.Settle();
    for (const char* name : {"a", "b", "c", "d"})
        list.Add(Named(name));

    list.SetSettledSelected(1, true);
    EXPECT_EQ(list.SettledCount(), 3U);
    EXPECT_EQ(list.SelectedPositions(), (std::vector<std::size_t>{5}));
    EXPECT_EQ(SelectedRows(list).at(0).Name, "n");
    EXPECT_THROW(list.SetSettledSelected(7, true), std::out_of_range);
}

TEST_F(RowListTest, DeleteAtPositionClearAndNameLookup)
{
    PinLocale("C");
    TRowList list;
    list.Add(Named("b"));
    list.Add(Named("a"));
    list.Add(Named("a"));
    DeleteAt(list, 0);
    EXPECT_TRUE(list.ContainsName("a")) << "one of the two a rows is left";
    DeleteAt(list, 0);
    EXPECT_FALSE(list.ContainsName("a"));
    EXPECT_FALSE(list.ContainsName("B")) << "case-sensitive";
    EXPECT_THROW(DeleteAt(list, 5), std::out_of_range);
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_FALSE(list.ContainsName("b"));
}

TEST_F(RowListTest, AddSelectedMissingFromTakesEachNameOnce)
{
    PinLocale("en_US.UTF-8");
    TRowList from;
    for (const char* name : {"x.png", "b.png", "x.png", "a.png", "b.png", "c.png", "B.png"})
        from.Add(Named(name, std::string("/") + name));
    from.SelectAll();
    TRowList to;
    to.Add(Named("b.png", "/kept"));
    to.Add(Named("z.png", "/kept"));
    to.AddSelectedMissingFrom(from);
    EXPECT_EQ(Names(to), (std::vector<std::string>{"a.png", "b.png", "B.png", "c.png", "x.png", "z.png"}));
    EXPECT_EQ(to.Row(1).Folder, "/kept");

    to.AddSelectedMissingFrom(from);
    EXPECT_EQ(to.Count(), 6u) << "every name is there already";
    to.AddSelectedMissingFrom(to);
    EXPECT_EQ(to.Count(), 6u);
}

// The source list and a mix list that has some of its names already, the
// source's rows picked every so often.
struct TAddingLists {
    TRowList From;
    TRowList To;
    TAddingLists()
    {
        for (int i = 0; i < 60; ++i) {
            const std::string name = "n" + std::to_string(i % 45) + ".png"; // some twice
            From.Add(Named(name, "/from" + std::to_string(i)));
            if (i % 7 == 0)
                To.Add(Named(name, "/kept"));
        }
        To.Add(Named("zz.png", "/kept"));
        for (std::size_t i = 0; i < From.Count(); ++i)
            From.SetSelected(i, i % 3 != 1);
        To.Row(0);
    }
};

struct TListState {
    std::vector<std::string> Names;
    std::vector<std::string> Folders;
    std::vector<std::size_t> Selected;
    bool operator==(const TListState&) const = default;
};

TListState StateOf(TRowList& list)
{
    TListState state{Names(list), {}, list.SelectedPositions()};
    for (const TFileRow& row : list.Rows())
        state.Folders.push_back(row.Folder);
    return state;
}

// Added a slice at a time, the list shows nothing new and hears no change
// until the end, and ends as one AddSelectedMissingFrom leaves it; whatever
// changes either list or reads the new one in order meanwhile finishes the
// adding first.
TEST_F(RowListTest, AddingASliceAtATimeEndsAsAddingAtOnce)
{
    PinLocale("en_US.UTF-8");
    using TAction = std::function<void(TAddingLists&)>;
    const std::vector<std::pair<const char*, TAction>> meanwhile = {
        {"nothing", [](TAddingLists&) {}},
        {"a row added here", [](TAddingLists& l) { l.To.Add(Named("n3.png", "/late")); }},
        {"a row read here", [](TAddingLists& l) { l.To.Row(0); }},
        {"all selected here", [](TAddingLists& l) { l.To.SelectAll(); }},
        {"a row deleted here", [](TAddingLists& l) { l.To.Delete(1); }},
        {"this list cleared", [](TAddingLists& l) { l.To.Clear(); }},
        {"a source row unselected", [](TAddingLists& l) { l.From.SetSelected(50, false); }},
        {"the source cleared", [](TAddingLists& l) { l.From.Clear(); }},
        {"a source row added", [](TAddingLists& l) { l.From.Add(Named("a.png")); }},
        {"the source's selection deleted", [](TAddingLists& l) { l.From.DeleteSelected(); }},
        {"added again from the source", [](TAddingLists& l) { l.To.AddSelectedMissingFrom(l.From); }},
    };
    for (const auto& [what, action] : meanwhile)
        for (const std::size_t slice : {1u, 4u, 25u}) {
            TAddingLists atOnce;
            atOnce.To.AddSelectedMissingFrom(atOnce.From);
            action(atOnce);

            TAddingLists sliced;
            std::vector<TRowList::TChange> heard;
            sliced.To.SetListener([&heard](TRowList::TChange change) { heard.push_back(change); });
            const std::size_t shown = sliced.To.SettledCount();
            sliced.To.StartAddingSelectedMissingFrom(sliced.From);
            EXPECT_FALSE(sliced.To.AddSomeMissing(slice));
            EXPECT_FALSE(sliced.To.AddSomeMissing(slice));
            EXPECT_EQ(sliced.To.SettledCount(), shown) << what;
            EXPECT_TRUE(heard.empty()) << what;
            action(sliced);
            while (!sliced.To.AddSomeMissing(slice)) {}
            EXPECT_FALSE(sliced.To.Adding());
            EXPECT_EQ(StateOf(sliced.To), StateOf(atOnce.To)) << what << ", " << slice << " at a time";
            EXPECT_EQ(StateOf(sliced.From), StateOf(atOnce.From)) << what;
        }
}

TEST_F(RowListTest, AListAddedFromMayGoFirst)
{
    PinLocale("C");
    TRowList to;
    {
        TRowList from;
        for (const char* name : {"a", "b", "c"})
            from.Add(Named(name));
        from.SelectAll();
        to.StartAddingSelectedMissingFrom(from);
        to.AddSomeMissing(1);
    }
    EXPECT_FALSE(to.Adding());
    EXPECT_EQ(Names(to), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RowListTest, ClearingALargeListKeepsTheRowsAnotherListShares)
{
    PinLocale("C");
    // Large enough to be let go on another thread.
    TRowList from;
    for (int i = 0; i < 50000; ++i)
        from.Add(Named("f" + std::to_string(i), "/from"));
    from.SelectAll();
    TRowList to;
    to.AddSelectedMissingFrom(from);
    const std::vector<TFileRow> expected = from.Rows();
    from.Clear();
    EXPECT_TRUE(from.Empty());
    from.Add(Named("again"));
    EXPECT_EQ(Names(from), std::vector<std::string>{"again"});
    EXPECT_EQ(to.Rows(), expected);
}

TEST_F(RowListTest, ListenerHearsEveryChange)
{
    TRowList list;
    std::vector<TRowList::TChange> heard;
    list.SetListener([&heard](TRowList::TChange change) { heard.push_back(change); });
    list.Add(Named("a"));
    list.SelectAll();
    list.SetSelected(0, true); // no change
    list.DeleteSelected();
    list.Clear(); // already empty: no change
    list.DeleteSelected();
    using C = TRowList::TChange;
    EXPECT_EQ(heard, (std::vector<C>{C::Rows, C::Selection, C::Rows}));
}

// Whoever reads the rows on another thread hears of every change to them
// while the rows are still as they were, and of no selection.
TEST_F(RowListTest, TheHookBeforeRowsChangeSeesTheRowsAsTheyWere)
{
    PinLocale("C");
    TRowList list;
    TRowList other;
    for (const char* name : {"b", "c"})
        other.Add(Named(name));
    std::vector<std::vector<std::string>> seen; // the settled rows at each call
    list.SetBeforeRowsChange([&] {
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < list.SettledCount(); ++i)
            rows.emplace_back(list.SettledRow(i).Name());
        seen.push_back(rows);
    });
    list.Add(Named("d"));
    list.Add(Named("a")); // sorting it in moves "d"
    list.Row(0);
    other.SelectAll();
    list.AddSelectedMissingFrom(other); // heard as it starts, and as it walks
    list.Row(0);
    list.SelectAll();
    list.SetSelected(0, false);
    list.Delete(0);
    list.DeleteSelected();
    list.Clear(); // already empty
    using V = std::vector<std::string>;
    EXPECT_EQ(seen,
              (std::vector<V>{
                  {}, {}, {}, {"a", "d"}, {"a", "d"}, {"a", "d"}, {"a", "b", "c", "d"}, {"b", "c", "d"}}));
}

} // namespace
