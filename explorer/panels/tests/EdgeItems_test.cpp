// What the host lets another program put in a device folder and a device never holds: paths past 259
// characters, names ending in a dot or a space, links to folders and files. Each command acts on the chosen item or
// refuses it with the cause, never on another file; the bytes of every file are read back on the host, and a
// card's image is checked with fsck.fat and mtools.
#include "FileOpsFixture.h"

#include "explorer/core/ClipboardStore.h"
#include "explorer/panels/FileProps.h"
#include "platform/testing/HostCommand.h"
#include "platform/card/StorageCard.h"
#include "platform/wince/DeviceFind.h"

#include <functional>

using namespace fileops_test;
using testing_support::ShellQuote;

namespace {

const std::wstring kCardRoot = L"\\Storage Card";

// The bytes of a device file read on the host; "(none)" when it is not there.
std::string HostBytes(const std::wstring& path)
{
    std::string bytes;
    return Host("cat " + ShellQuote(HostPath(path)) + " 2>/dev/null", &bytes) == 0 ? bytes : "(none)";
}

void HostPut(const std::wstring& path, const std::string& text)
{
    ASSERT_EQ(0, Host("printf %s " + ShellQuote(text) + " > " + ShellQuote(HostPath(path))));
}

std::string Narrow(const std::wstring& text)
{
    std::string bytes(text.size() * 4, '\0');
    bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), &bytes[0], (int)bytes.size(), nullptr, nullptr));
    return bytes;
}

std::string ImagePath()
{
    return testing_support::HostDeviceHome() + "/card1.img";
}

// The card's image brought up to date and checked: fsck.fat finds nothing, and mtools reads the file's bytes
// at its path.
void ExpectCardImageHolds(const std::wstring& path, const std::string& bytes)
{
    ULONGLONG version = 0;
    ASSERT_TRUE(CeCardImageVersion(L"Storage Card", &version));
    std::string output;
    EXPECT_EQ(0, Host("fsck.fat -n " + ShellQuote(ImagePath()), &output)) << output;
    std::string inImage = Narrow(path.substr(kCardRoot.size()));
    std::replace(inImage.begin(), inImage.end(), '\\', '/');
    output.clear();
    Host("mtype -i " + ShellQuote(ImagePath()) + " " + ShellQuote("::" + inImage), &output);
    EXPECT_EQ(bytes, output) << inImage;
}

CArrayClip Items(std::initializer_list<ClipItem> items)
{
    CArrayClip list;
    for (const ClipItem& item : items) list.Add(item);
    return list;
}

class EdgeItems : public FileOpsTest {
protected:
    void TearDown() override
    {
        RemoveTree(kCardRoot + L"\\fo-edge");
        FileOpsTest::TearDown();
    }
    // A fresh folder to try in: below the work folder, or on the card.
    std::wstring Place(bool card)
    {
        const std::wstring place = card ? kCardRoot + L"\\fo-edge" : Work(L"edge");
        RemoveTree(place);
        Host("mkdir -p " + ShellQuote(HostPath(place)));
        return place;
    }
};

// A folder of 248 characters holds victim.txt (259) and victim.txt.old (263): a command on the longer one acts
// on it, or refuses it naming the cause; victim.txt keeps its bytes (shred zeroed and deleted it, recycle
// stored its bytes and deleted the other).
TEST_F(EdgeItems, APathPast259CharactersIsNeverCutToAnotherFile)
{
    const struct {
        std::function<void(const std::wstring&)> run;
        bool gone;          // the chosen file went; else it stays whole
        const wchar_t* why; // a box's words, when it is refused
        const char* what;
    } cases[] = {
        {[this](const std::wstring& old) { m_fsgui.ShredSelection(Items({{eClipFile, old.c_str()}, {eClipFile, (old + L"2").c_str()}})); },
         true, nullptr, "shred in a selection"},
        {[this](const std::wstring& old) { m_fsgui.ShredFile(old.c_str()); }, true, nullptr, "shred alone"},
        {[this](const std::wstring& old) { m_fsgui.DeleteSelection(Items({{eClipFile, old.c_str()}})); }, true, nullptr,
         "delete"},
        {[this](const std::wstring& old) { m_bin.RecycleSelection(Items({{eClipFile, old.c_str()}})); }, false,
         L"name is too long", "recycle"},
    };
    for (bool card : {false, true}) {
        for (const auto& c : cases) {
            const std::wstring place = Place(card);
            std::wstring folder = place + L"\\" + std::wstring(120, L'f');
            folder += L"\\" + std::wstring(247 - folder.size(), L'g');
            ASSERT_EQ(248u, folder.size());
            Host("mkdir -p " + ShellQuote(HostPath(folder)));
            const std::wstring victim = folder + L"\\victim.txt", old = victim + L".old";
            ASSERT_EQ(259u, victim.size());
            HostPut(victim, "victim's bytes");
            HostPut(old, "old bytes");
            HostPut(old + L"2", "second");
            ScriptBoxes({}, IDYES);
            c.run(old);
            const std::string where = std::string(c.what) + (card ? " on the card" : " in a device folder");
            EXPECT_EQ("victim's bytes", HostBytes(victim)) << where;
            EXPECT_EQ(c.gone ? "(none)" : "old bytes", HostBytes(old)) << where;
            if (c.why) {
                EXPECT_TRUE(BoxSaid(c.why)) << where;
            }
            if (card) ExpectCardImageHolds(victim, "victim's bytes");
        }
    }
}

// Another program made "report" and "report.", "memo" and "memo ": a command on the second acts on it, and
// the first keeps its bytes (Wine's path rules dropped the dot or space and named the first).
TEST_F(EdgeItems, ANameEndingInADotOrASpaceIsActedOnByItsOwnName)
{
    const struct {
        std::function<void(CFSGUI&, CRecycleBin&, const std::wstring&, const std::wstring&)> run;
        bool moved;  // the chosen file is found in "moved" with its bytes
        const char* what;
    } commands[] = {
        {[](CFSGUI& fs, CRecycleBin&, const std::wstring& path, const std::wstring&) {
             fs.DeleteSelection(Items({{eClipFile, path.c_str()}}));
         },
         false, "delete"},
        {[](CFSGUI& fs, CRecycleBin&, const std::wstring& path, const std::wstring&) { fs.ShredFile(path.c_str()); },
         false, "shred"},
        {[](CFSGUI&, CRecycleBin& bin, const std::wstring& path, const std::wstring&) {
             EXPECT_EQ((UINT)eRecycleDone, bin.RecycleFile(path.c_str(), TRUE, TRUE, TRUE));
         },
         false, "recycle"},
        {[](CFSGUI& fs, CRecycleBin&, const std::wstring& path, const std::wstring& moved) {
             fs.CopySelectionResult(Items({{eClipFile, path.c_str()}}), moved.c_str(), TRUE);
         },
         true, "move"},
    };
    const struct {
        const wchar_t *sibling, *chosen;
    } names[] = {{L"report", L"report."}, {L"memo", L"memo "}};
    for (const auto& c : commands) {
        for (const auto& n : names) {
            const std::wstring place = Place(false), moved = place + L"\\moved";
            Host("mkdir -p " + ShellQuote(HostPath(moved)));
            HostPut(place + L"\\" + n.sibling, "the sibling");
            HostPut(place + L"\\" + n.chosen, "the chosen one");
            ScriptBoxes({}, IDYES);
            c.run(m_fsgui, m_bin, place + L"\\" + n.chosen, moved);
            const std::string what = std::string(c.what) + " of \"" + Narrow(n.chosen) + "\"";
            EXPECT_EQ("the sibling", HostBytes(place + L"\\" + n.sibling)) << what;
            EXPECT_EQ("(none)", HostBytes(place + L"\\" + n.chosen)) << what;
            if (c.moved) {
                EXPECT_EQ("the chosen one", HostBytes(moved + L"\\" + n.chosen)) << what;
            }
            EXPECT_FALSE(BoxSaid(L"cannot be read")) << what;
        }
    }
}

// "proj" holds "lib", a link another program made to "..\shared": a command on "proj" takes the link as an
// item of its own and refuses it with the cause; nothing in "shared" is deleted, recycled, shredded or marked.
TEST_F(EdgeItems, AFolderLinkIsAnItemAndNeverFollowed)
{
    const struct {
        std::function<void(CFSGUI&, CRecycleBin&, const std::wstring&)> run;
        const char* what;
    } cases[] = {
        {[](CFSGUI& fs, CRecycleBin&, const std::wstring& proj) { fs.DeleteSelection(Items({{eClipFolder, proj.c_str()}})); },
         "delete"},
        {[](CFSGUI&, CRecycleBin& bin, const std::wstring& proj) { bin.RecycleSelection(Items({{eClipFolder, proj.c_str()}})); },
         "recycle"},
        {[](CFSGUI& fs, CRecycleBin&, const std::wstring& proj) { fs.ShredSelection(Items({{eClipFolder, proj.c_str()}})); },
         "shred"},
        {[](CFSGUI& fs, CRecycleBin&, const std::wstring& proj) {
             GetFilePropChange() = FILEPROPCHANGE();
             GetFilePropChange().changeReadOnly = TRUE;
             GetFilePropChange().readOnly = TRUE;
             fs.ApplyFolderProperties(proj.c_str());
             GetFilePropChange() = FILEPROPCHANGE();
         },
         "read-only in the properties"},
        {[](CFSGUI& fs, CRecycleBin&, const std::wstring& proj) {
             fs.CopySelectionResult(Items({{eClipFolder, proj.c_str()}}), (FolderOfPath(proj.c_str()) + L"\\copies").GetString(), FALSE);
         },
         "copy"},
    };
    for (const auto& c : cases) {
        const std::wstring place = Place(false), proj = place + L"\\proj", shared = place + L"\\shared";
        ASSERT_EQ(0, Host("cd " + ShellQuote(HostPath(place)) +
                          " && mkdir -p proj shared/deep copies && ln -s ../shared proj/lib && printf own > proj/own.txt"
                          " && printf x > shared/x.txt && printf y > shared/deep/y.txt"));
        ScriptBoxes({}, IDYES);
        c.run(m_fsgui, m_bin, proj);
        EXPECT_EQ("x", HostBytes(shared + L"\\x.txt")) << c.what;
        EXPECT_EQ("y", HostBytes(shared + L"\\deep\\y.txt")) << c.what;
        EXPECT_EQ(0u, CeGetFileAttributes((shared + L"\\x.txt").c_str()) & FILE_ATTRIBUTE_READONLY) << c.what;
        std::string link;
        EXPECT_EQ(0, Host("readlink " + ShellQuote(HostPath(proj + L"\\lib")), &link)) << c.what << ": the link stays";
        EXPECT_TRUE(BoxSaid(L"link to another folder")) << c.what << ": the cause is told";
    }
}

// "proj" holds "note.txt", a link another program made to "..\shared\t.txt" (Wine lists it as a plain file):
// a command on the link, or on "proj", takes the link as the item and refuses it with the cause; the file it
// points to keeps its bytes and its attributes (shred zeroed it, delete and move removed it, read-only marked it).
TEST_F(EdgeItems, AFileLinkIsAnItemAndWhatItPointsToKept)
{
    auto setReadOnly = [](CFSGUI& fs, const std::wstring& path, BOOL folder) {
        GetFilePropChange() = FILEPROPCHANGE();
        GetFilePropChange().changeReadOnly = TRUE;
        GetFilePropChange().readOnly = TRUE;
        if (folder) fs.ApplyFolderProperties(path.c_str());
        else fs.ApplyFileProperties(path.c_str());
        GetFilePropChange() = FILEPROPCHANGE();
    };
    const struct {
        std::function<void(CFSGUI&, CRecycleBin&, const std::wstring&, const std::wstring&)> run;
        const char* what;
    } cases[] = {
        {[](CFSGUI& fs, CRecycleBin&, const std::wstring& link, const std::wstring&) { fs.ShredFile(link.c_str()); },
         "shred of the link"},
        {[](CFSGUI& fs, CRecycleBin&, const std::wstring&, const std::wstring& proj) {
             fs.ShredSelection(Items({{eClipFolder, proj.c_str()}}));
         },
         "shred of its folder"},
        {[](CFSGUI& fs, CRecycleBin&, const std::wstring& link, const std::wstring&) {
             fs.DeleteSelection(Items({{eClipFile, link.c_str()}}));
         },
         "delete of the link"},
        {[](CFSGUI& fs, CRecycleBin&, const std::wstring&, const std::wstring& proj) {
             fs.DeleteSelection(Items({{eClipFolder, proj.c_str()}}));
         },
         "delete of its folder"},
        {[](CFSGUI&, CRecycleBin& bin, const std::wstring& link, const std::wstring&) {
             bin.RecycleSelection(Items({{eClipFile, link.c_str()}}));
         },
         "recycle of the link"},
        {[](CFSGUI&, CRecycleBin& bin, const std::wstring&, const std::wstring& proj) {
             bin.RecycleSelection(Items({{eClipFolder, proj.c_str()}}));
         },
         "recycle of its folder"},
        {[](CFSGUI& fs, CRecycleBin&, const std::wstring& link, const std::wstring& proj) {
             fs.CopySelectionResult(Items({{eClipFile, link.c_str()}}), (FolderOfPath(proj.c_str()) + L"\\moved").GetString(), TRUE);
         },
         "move of the link"},
        {[](CFSGUI& fs, CRecycleBin&, const std::wstring&, const std::wstring& proj) {
             fs.CopySelectionResult(Items({{eClipFolder, proj.c_str()}}), (FolderOfPath(proj.c_str()) + L"\\moved").GetString(), TRUE);
         },
         "move of its folder"},
        {[setReadOnly](CFSGUI& fs, CRecycleBin&, const std::wstring& link, const std::wstring&) { setReadOnly(fs, link, FALSE); },
         "read-only in the link's properties"},
        {[setReadOnly](CFSGUI& fs, CRecycleBin&, const std::wstring&, const std::wstring& proj) { setReadOnly(fs, proj, TRUE); },
         "read-only in its folder's properties"},
    };
    for (const auto& c : cases) {
        const std::wstring place = Place(false), proj = place + L"\\proj", link = proj + L"\\note.txt",
                           target = place + L"\\shared\\t.txt";
        ASSERT_EQ(0, Host("cd " + ShellQuote(HostPath(place)) +
                          " && mkdir -p proj shared moved && ln -s ../shared/t.txt proj/note.txt && printf own > proj/own.txt"
                          " && printf \"target's bytes\" > shared/t.txt"));
        ScriptBoxes({}, IDYES);
        c.run(m_fsgui, m_bin, link, proj);
        EXPECT_EQ("target's bytes", HostBytes(target)) << c.what;
        std::string mode, pointsTo;
        Host("stat -c %A " + ShellQuote(HostPath(target)), &mode);
        EXPECT_EQ("-rw-r--r--\n", mode) << c.what;
        EXPECT_EQ(0, Host("readlink " + ShellQuote(HostPath(link)), &pointsTo)) << c.what << ": the link stays";
        EXPECT_EQ("../shared/t.txt\n", pointsTo) << c.what;
        EXPECT_EQ("(none)", HostBytes(place + L"\\moved\\note.txt")) << c.what << ": no copy left behind";
        EXPECT_EQ("(none)", HostBytes(place + L"\\moved\\proj\\note.txt")) << c.what << ": no copy left behind";
        bool told = false;
        for (const ShownBox& box : Boxes())
            told = told || (box.text + box.subtitle).find(L"link to another folder or file") != std::wstring::npos;
        EXPECT_TRUE(told) << c.what << ": the cause is told";
    }
}

// A folder copied or moved into a link to itself, and a folder holding a link to the bin recycled: the
// into-itself checks see what the paths are, so nothing nests and the bin's earlier item stays.
TEST_F(EdgeItems, ALinkBackIntoTheSourceNestsNothing)
{
    for (BOOL move : {FALSE, TRUE}) {
        const std::wstring place = Place(false);
        ASSERT_EQ(0, Host("cd " + ShellQuote(HostPath(place)) + " && mkdir -p a b && printf f > a/f.txt && ln -s ../a b/toA"));
        ScriptBoxes({}, IDYES);
        m_fsgui.CopySelectionResult(Items({{eClipFolder, (place + L"\\a").c_str()}}), (place + L"\\b\\toA").c_str(), move);
        EXPECT_TRUE(BoxSaid(L"same as the source")) << (move ? "move" : "copy");
        EXPECT_EQ((std::vector<std::wstring>{L"f.txt"}), Listing(place + L"\\a")) << (move ? "move" : "copy");
    }
    const std::wstring place = Place(false);
    HostPut(place + L"\\earlier.txt", "earlier");
    ASSERT_EQ((UINT)eRecycleDone, m_bin.RecycleFile((place + L"\\earlier.txt").c_str(), TRUE, TRUE, TRUE));
    const std::vector<std::wstring> binBefore = Listing(L"\\Temp\\fo-bin");
    ASSERT_EQ(0, Host("cd " + ShellQuote(HostPath(place)) + " && mkdir x && printf y > x/y.txt && ln -s " +
                      ShellQuote(HostPath(L"\\Temp\\fo-bin")) + " x/toBin"));
    ScriptBoxes({}, IDYES);
    m_bin.RecycleSelection(Items({{eClipFolder, (place + L"\\x").c_str()}}));
    std::vector<std::wstring> binAfter = Listing(L"\\Temp\\fo-bin");
    EXPECT_EQ(binBefore.size() + 1, binAfter.size()) << "the earlier item and one of the folder";
    for (const std::wstring& item : binBefore)
        EXPECT_NE(binAfter.end(), std::find(binAfter.begin(), binAfter.end(), item)) << "the earlier item stays";
    std::string depth;
    Host("find " + ShellQuote(HostPath(L"\\Temp\\fo-bin")) + " -mindepth 3 | wc -l", &depth);
    EXPECT_EQ("0\n", depth) << "nothing nests in the bin";
    EXPECT_TRUE(BoxSaid(L"toBin")) << "the link that stays is named";
}

} // namespace
