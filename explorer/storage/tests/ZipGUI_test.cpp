// The ZIP commands end to end below the panes: the options answer comes from the test, the message boxes
// are recorded, the progress windows are real; the archives are checked with Info-ZIP and Python.
#include "explorer/core/RememberedMessage.h"
#include "explorer/resources/DialogIds.h"
#include "explorer/storage/ZipArchiveCache.h"
#include "explorer/storage/ZipGUI.h"
#include "explorer/storage/tests/ZipHostTools.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zip_test;

namespace {

// The presenter, prompt and notify hooks are free functions with no access to the fixture, so they
// share these globals with the tests. This one holds each box in the order shown since the last
// clear, and its size also picks the next scripted answer.
std::vector<MessageBoxRequest> g_boxes;
int g_answer = IDYES;
std::vector<int> g_answers;  // taken first, one per box, before g_answer
// g_proposal is what the command offered, g_chosen what the test puts in its place when
// g_useChosen is set. SetUp does not reset either, so a test that sets g_useChosen must first fill
// in the folder, name and level it relies on.
ZIPOPTIONS g_proposal, g_chosen;
BOOL g_confirm = TRUE;
BOOL g_useChosen = FALSE;
std::vector<CString> g_created;

// Stands in for the message box. The request is stored first, so the count less one is this box's
// place in g_answers: with {IDNO, IDYES} the first box gets No, the second Yes, and a third falls
// back to g_answer. Clearing g_boxes therefore also starts the scripted answers again from the
// first.
int RecordBox(const MessageBoxRequest& request, BOOL& remember)
{
    remember = FALSE;
    g_boxes.push_back(request);
    if (g_boxes.size() <= g_answers.size()) return g_answers[g_boxes.size() - 1];
    return g_answer;
}

// Stands in for the options dialog. The options go in as the command's proposal and come out as
// the user's choice, so the proposal has to be copied before g_chosen overwrites it. Returning
// FALSE plays a cancelled dialog.
BOOL AnswerOptions(ZIPOPTIONS& options)
{
    g_proposal = options;
    if (g_useChosen) options = g_chosen;
    return g_confirm;
}

void Created(const CString& path) { g_created.push_back(path); }

class ZipGUITest : public ::testing::Test {
protected:
    // The globals outlive each fixture object, so what one test recorded or scripted would leak
    // into the next without this.
    void SetUp() override
    {
        g_boxes.clear();
        g_created.clear();
        g_answer = IDYES;
        g_answers.clear();
        g_confirm = TRUE;
        g_useChosen = FALSE;
        // The presenter is set once and serves any CZipGUI, while the prompt and the notify belong
        // to one object. A test that makes its own CZipGUI and adds files with it has to set those
        // two again.
        SetMessageBoxPresenter(RecordBox);
        m_gui.SetOptionsPrompt(AnswerOptions);
        m_gui.SetCreatedNotify(Created);
    }
    // Unhooks RecordBox, so boxes raised after the test no longer land in g_boxes.
    void TearDown() override { SetMessageBoxPresenter(nullptr); }

    // Runs the script with zipfile and sys imported and returns what it printed. A failing script
    // gives its output behind "failed: ", which cannot equal an expected listing and so shows up
    // in the EXPECT_EQ message. Callers also paste Quote's result into the script as a Python
    // string, so that form has to suit both the shell and Python.
    static std::string Python(const std::string& script)
    {
        std::string out;
        int rc = RunHost("python3 -c " + Quote("import zipfile,sys\n" + script), &out);
        return rc == 0 ? out : "failed: " + out;
    }

    // abc.zip in the folder, made by Info-ZIP: a.txt, b.txt and c.txt holding "A", "B" and "C"; opened.
    CZipFile* AbcArchive(const std::wstring& folder)
    {
        // zip runs inside s, so the entries are plain names without a folder in front. A failed
        // host command gives nullptr, which is why callers assert on the result before using it.
        if (RunHost("cd " + Quote(UnixPath(folder)) + " && mkdir s && cd s && printf A > a.txt && "
                    "printf B > b.txt && printf C > c.txt && zip -q ../abc.zip a.txt b.txt c.txt") != 0)
            return nullptr;
        // The pointer comes from m_cache and callers do not free it.
        CZipFile* archive = m_cache.GetArchive((folder + L"\\abc.zip").c_str());
        return archive->Open() ? archive : nullptr;
    }

    CZipArchiveCache m_cache;
    CZipGUI m_gui;
};

TEST_F(ZipGUITest, AddFileProposesItsNameAndWritesAValidArchive)
{
    std::wstring folder = FreshFolder(L"GuiFile");
    WriteFileBytes(folder + L"\\report.txt", std::string(100000, 'r'), 1709633731);
    // A file that already has a name the command might pick for its temporary output; its bytes
    // are checked at the end.
    WriteFileBytes(folder + L"\\report.zip.part", "a file of the user's");
    m_gui.AddFileToArchive((folder + L"\\report.txt").c_str());
    EXPECT_STREQ(folder.c_str(), g_proposal.folder);
    EXPECT_STREQ(L"report.zip", g_proposal.name);
    EXPECT_EQ(4u, g_proposal.level);
    EXPECT_EQ(0u, g_proposal.action);
    // No report.zip stood there before, so there is nothing to ask about.
    EXPECT_TRUE(g_boxes.empty());
    ASSERT_EQ(1u, g_created.size());
    EXPECT_STREQ((folder + L"\\report.zip").c_str(), g_created[0]);
    std::string archive = Quote(UnixPath(folder + L"\\report.zip"));
    std::string out;
    EXPECT_EQ(0, RunHost("unzip -t " + archive, &out)) << out;
    // Method 8 is deflate, so the proposed level 4 does compress.
    EXPECT_EQ("['report.txt'] 8\n",
              Python("z=zipfile.ZipFile(" + archive + ");print(z.namelist(),z.infolist()[0].compress_type)"));
    EXPECT_EQ("a file of the user's", ReadFileBytes(folder + L"\\report.zip.part")) << "the work file has a fresh name";
    // ls sorts the names and tr turns each line end into a space, the last one included, hence the
    // space before the closing quote. Comparing the whole list also catches any extra visible file
    // left behind.
    EXPECT_EQ(0, RunHost("cd " + Quote(UnixPath(folder)) + " && [ \"$(ls | tr '\\n' ' ')\" = "
                         "'report.txt report.zip report.zip.part ' ]", &out)) << out;
}

TEST_F(ZipGUITest, NoneStoresAndAFolderKeepsItsPlace)
{
    std::wstring parent = FreshFolder(L"GuiFolder");
    std::wstring folder = parent + L"\\Data";
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\Sub").c_str(), nullptr);
    WriteFileBytes(folder + L"\\a.txt", std::string(5000, 'a'));
    WriteFileBytes(folder + L"\\Sub\\b.txt", "bbb");
    g_useChosen = TRUE;
    g_chosen.folder = parent.c_str();
    g_chosen.name = L"stored.zip";
    // Level 1 has to store the data: the set of methods printed below must be exactly {0}, for
    // folder entries as well as files.
    g_chosen.level = 1;
    m_gui.AddFolderToArchive(folder.c_str());
    EXPECT_STREQ(L"Data.zip", g_proposal.name);
    // The archive is proposed beside the folder, not inside it.
    EXPECT_STREQ(parent.c_str(), g_proposal.folder);
    std::string archive = Quote(UnixPath(parent + L"\\stored.zip"));
    // Names start at the folder itself, with the parent's path cut off, and folders have entries
    // of their own ending in a slash. Sorting puts 'Data/Sub/' before 'Data/a.txt' because
    // capitals come first.
    EXPECT_EQ("['Data/', 'Data/Sub/', 'Data/Sub/b.txt', 'Data/a.txt'] {0}\n",
              Python("z=zipfile.ZipFile(" + archive + ");print(sorted(z.namelist()),"
                     "set(i.compress_type for i in z.infolist()))"));
}

TEST_F(ZipGUITest, AnExistingArchiveIsReplacedOnlyAfterYes)
{
    std::wstring folder = FreshFolder(L"GuiReplace");
    WriteFileBytes(folder + L"\\a.txt", "new content");
    // The prompt accepts the proposal as it is, so the question comes up only if a.zip is proposed
    // although that name is taken.
    WriteFileBytes(folder + L"\\a.zip", "the old archive");
    // g_answers is empty here, so g_answer decides each box: No for the first run, Yes for the
    // second.
    g_answer = IDNO;
    m_gui.AddFileToArchive((folder + L"\\a.txt").c_str());
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ(7, g_boxes[0].type) << "a warning with Yes and No";
    EXPECT_EQ("the old archive", ReadFileBytes(folder + L"\\a.zip"));
    g_answer = IDYES;
    m_gui.AddFileToArchive((folder + L"\\a.txt").c_str());
    EXPECT_EQ("['a.txt']\n",
              Python("print(zipfile.ZipFile(" + Quote(UnixPath(folder + L"\\a.zip")) + ").namelist())"));
}

TEST_F(ZipGUITest, NeverIntoItself)
{
    std::wstring folder = FreshFolder(L"GuiItself");
    WriteFileBytes(folder + L"\\x.zip", "PK not really");
    // The source already has the name an archive of it would get, so the proposal must move on to
    // a free one. The prompt confirms it, so this call really makes "x (2).zip".
    m_gui.AddFileToArchive((folder + L"\\x.zip").c_str());
    EXPECT_STREQ(L"x (2).zip", g_proposal.name) << "a real name is proposed";
    g_useChosen = TRUE;
    g_chosen.folder = folder.c_str();
    // Differs from the source only in case, which on Windows paths is still the same file.
    g_chosen.name = L"X.ZIP";
    g_chosen.level = 4;
    g_boxes.clear();
    m_gui.AddFileToArchive((folder + L"\\x.zip").c_str());
    // Exactly one box: the refusal comes instead of the replace question, not after it. With
    // g_answer at Yes, a question asked here would have let the source be overwritten.
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_NE(std::wstring::npos, std::wstring(g_boxes[0].text).find(L"cannot be added to itself"));
    EXPECT_EQ("PK not really", ReadFileBytes(folder + L"\\x.zip"));

    // However the archive's folder is spelled, the archive is the source, or inside the folder being added.
    CreateDirectoryW((folder + L"\\self").c_str(), nullptr);
    WriteFileBytes(folder + L"\\self\\a.txt", "a");
    for (const wchar_t* spelled : {L"\\.", L"\\..\\GuiItself", L"\\self\\..", L"\\SELF\\..\\."}) {
        SCOPED_TRACE(testing::Message() << std::wstring(spelled).c_str());
        g_chosen.folder = (folder + spelled).c_str();
        g_chosen.name = L"x.zip";
        g_boxes.clear();
        m_gui.AddFileToArchive((folder + L"\\x.zip").c_str());
        ASSERT_EQ(1u, g_boxes.size());
        EXPECT_NE(std::wstring::npos, std::wstring(g_boxes[0].text).find(L"cannot be added to itself"));
        EXPECT_EQ("PK not really", ReadFileBytes(folder + L"\\x.zip"));
    }
    // Now the old archive lies inside the folder being added. This is allowed, unlike adding the
    // archive itself, but the archive must be left out of its own contents.
    WriteFileBytes(folder + L"\\self\\self2.zip", "the old self2");
    for (const wchar_t* spelled : {L"\\self\\.", L"\\self\\..\\self", L"\\.\\SELF"}) {
        SCOPED_TRACE(testing::Message() << std::wstring(spelled).c_str());
        g_chosen.folder = (folder + spelled).c_str();
        g_chosen.name = L"self2.zip";
        g_answers = {IDYES};
        m_gui.AddFolderToArchive((folder + L"\\self").c_str());
        // If a spelling hid that the target is in the folder, 'self/self2.zip' would be listed as
        // a third name. From the second round on, the archive being replaced is the one made by
        // the round before.
        EXPECT_EQ("['self/', 'self/a.txt']\n",
                  Python("print(sorted(zipfile.ZipFile(" + Quote(UnixPath(folder + L"\\self\\self2.zip")) +
                         ").namelist()))"));
    }
}

TEST_F(ZipGUITest, SelectionAtTheRootGetsARealName)
{
    std::wstring folder = FreshFolder(L"GuiSelection");
    WriteFileBytes(folder + L"\\one.txt", "1");
    WriteFileBytes(folder + L"\\two.txt", "2");
    CStringArray names;
    names.Add(L"one.txt");
    names.Add(L"two.txt");
    // The first two calls look only at the proposal, so the dialog is cancelled.
    g_confirm = FALSE;
    // The root has no name to lend, so the first selected item gives one: one.txt becomes one.zip.
    // In a real folder the folder's own name is used, as the next call shows.
    m_gui.AddSelectionToArchive(names, L"\\");
    EXPECT_STREQ(L"one.zip", g_proposal.name);
    m_gui.AddSelectionToArchive(names, folder.c_str());
    EXPECT_STREQ(L"GuiSelection.zip", g_proposal.name);
    EXPECT_FALSE(Exists(folder + L"\\GuiSelection.zip")) << "a cancelled dialog writes nothing";
    g_confirm = TRUE;
    m_gui.AddSelectionToArchive(names, folder.c_str());
    EXPECT_EQ("['one.txt', 'two.txt']\n",
              Python("print(sorted(zipfile.ZipFile(" + Quote(UnixPath(folder + L"\\GuiSelection.zip")) +
                     ").namelist()))"));
}

TEST_F(ZipGUITest, TestReportsPassDamageAndNothingWhenCancelled)
{
    std::wstring folder = FreshFolder(L"GuiTest");
    std::string out;
    // bad.zip is written without compression, so the run of B bytes can be found in the file as it
    // is. Changing one byte ten places into that run to "C" leaves the structure and sizes whole
    // but breaks the checksum of broken.txt. ok.txt stays good, so only one name may be reported.
    ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(folder)) + " && python3 -c " +
                             Quote("import zipfile\n"
                                   "z=zipfile.ZipFile('good.zip','w',zipfile.ZIP_DEFLATED)\n"
                                   "z.writestr('a.txt',b'a'*100000)\nz.close()\n"
                                   "z=zipfile.ZipFile('bad.zip','w')\nz.writestr('ok.txt',b'ok')\n"
                                   "z.writestr('broken.txt',b'B'*5000)\nz.close()\n"
                                   "b=bytearray(open('bad.zip','rb').read()); i=b.find(b'B'*100); b[i+10]=0x43\n"
                                   "open('bad.zip','wb').write(b)\n"),
                         &out))
        << out;
    CZipFile* good = m_cache.GetArchive((folder + L"\\good.zip").c_str());
    ASSERT_TRUE(good->Open());
    m_gui.TestArchive(good->GetPath());
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_STREQ(L"No errors found during test operation.", g_boxes[0].text);
    EXPECT_STREQ(L"Zip archive: good.zip", g_boxes[0].subtitle);

    g_boxes.clear();
    CZipFile* bad = m_cache.GetArchive((folder + L"\\bad.zip").c_str());
    ASSERT_TRUE(bad->Open());
    m_gui.TestArchive(bad->GetPath());
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_STREQ(L"Corrupted file: broken.txt", g_boxes[0].text);

    // A test the user stops says nothing at all, least of all that no errors were found.
    class Cancelling : public CZipGUI {
    public:
        // The base still runs, so the progress window is driven as usual, but the answer is FALSE
        // whatever it returns: the test is told to stop at the first report of bytes.
        int OnTestBytes(DWORD count) override { return CZipGUI::OnTestBytes(count) && FALSE; }
    } cancelling;
    g_boxes.clear();
    // The good archive is used, so a box here could only be a wrong success message or a message
    // about the cancel itself.
    cancelling.TestArchive(good->GetPath());
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ZipGUITest, ExtractHereAndIntoAMissingFolder)
{
    std::wstring folder = FreshFolder(L"GuiExtract");
    std::string out;
    // zip runs inside s, so the entries begin at d.
    ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(folder)) + " && mkdir -p s/d && printf x > s/d/f.txt && "
                         "touch -d '2020-01-02 03:04:05' s/d/f.txt && cd s && zip -q -r ../s.zip d",
                         &out))
        << out;
    CZipFile* archive = m_cache.GetArchive((folder + L"\\s.zip").c_str());
    ASSERT_TRUE(archive->Open());
    m_gui.ExtractArchive(archive->GetPath(), folder.c_str());
    EXPECT_EQ("x", ReadFileBytes(folder + L"\\d\\f.txt"));
    std::wstring deep = folder + L"\\new\\deeper";
    // The item keeps its own name under the target, giving new\deeper\d\f.txt. Neither new nor
    // deeper exists, so the extraction has to make both.
    m_gui.ExtractItem(archive->GetPath(), L"d", deep.c_str());
    EXPECT_EQ("x", ReadFileBytes(deep + L"\\d\\f.txt"));
    // 1577934245 is 2020-01-02 03:04:05 UTC, so the check counts on a host whose time zone is UTC.
    // The DOS time of a ZIP entry moves in steps of two seconds, so the odd 5 survives only
    // through the finer timestamp that Info-ZIP also stores.
    EXPECT_EQ(0, RunHost("[ \"$(stat -c %Y " + Quote(UnixPath(deep + L"\\d\\f.txt")) + ")\" = 1577934245 ]", &out));
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ZipGUITest, ExtractOverExistingFilesAsksAsTheCopyDoes)
{
    std::wstring folder = FreshFolder(L"GuiExtractOver");
    std::string out;
    CZipFile* archive = AbcArchive(folder);
    ASSERT_NE(nullptr, archive);
    // The archive holds capitals and the folder small letters, so each letter of contents tells
    // whether that file was replaced. For {IDNO, IDYES, IDNO} a stays, b becomes B and c stays:
    // "aBc". For {IDYES, IDCANCEL} a is replaced, the cancel comes at b, and c is left without a
    // question: "Abc".
    struct {
        const char* what;
        std::vector<int> answers;
        size_t questions;
        const char* contents;  // of a.txt, b.txt and c.txt afterwards
    } cases[] = {
        {"yes to all", {IDYESTOALL}, 1, "ABC"},
        {"no to all", {IDNOTOALL}, 1, "abc"},
        {"no, yes, no", {IDNO, IDYES, IDNO}, 3, "aBc"},
        {"yes, then cancel", {IDYES, IDCANCEL}, 2, "Abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring target = folder + L"\\out";
        CreateDirectoryW(target.c_str(), nullptr);
        // Each file holds its own small letter. The cases share one target, so this also undoes
        // what the case before extracted.
        for (const wchar_t* name : {L"a", L"b", L"c"})
            WriteFileBytes(target + L"\\" + name + L".txt", std::string(1, (char)(*name)));
        g_boxes.clear();
        g_answers = c.answers;
        m_gui.ExtractArchive(archive->GetPath(), target.c_str());
        std::string contents;
        for (const wchar_t* name : {L"a", L"b", L"c"}) contents += ReadFileBytes(target + L"\\" + name + L".txt");
        EXPECT_EQ(c.contents, contents);
        ASSERT_EQ(c.questions, g_boxes.size());
        EXPECT_EQ(L"The file " + target + L"\\a.txt already exists. Replace it?", std::wstring(g_boxes[0].text));
        EXPECT_EQ(12, g_boxes[0].type) << "Yes, No, Yes to all, No to all and Cancel";
        EXPECT_EQ(0, RunHost("[ $(ls " + Quote(UnixPath(target)) + " | wc -l) = 3 ]", &out)) << "no work file is left";
    }
}

TEST_F(ZipGUITest, ARefusedReadOnlyTargetGetsTheCopysBox)
{
    std::wstring folder = FreshFolder(L"GuiReadOnly");
    std::string out;
    CZipFile* archive = AbcArchive(folder);
    ASSERT_NE(nullptr, archive);
    // Makes b.txt, read-only, as its entry begins: after the folder was listed.
    class MakesReadOnly : public CZipGUI {
    public:
        std::wstring path;
        int OnFileBegin(const wchar_t* name, DWORD size) override
        {
            // An empty path switches this off, for the cases where the file is read-only from the
            // start. The file is made before the base call, so it stands there by the time the
            // entry's data is to be written.
            if (!path.empty() && !wcscmp(name, L"b.txt")) {
                WriteFileBytes(path, "b");
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
            }
            return CZipGUI::OnFileBegin(name, size);
        }
    };
    // Each case expects two boxes: the replace question, which is answered with consent, and then
    // the refusal, since consent to replace does not lift the read-only attribute.
    struct {
        const char* what;
        bool before;  // a.txt is read-only before the extraction; else b.txt turns up read-only during it
        std::vector<int> answers;
        std::wstring readOnly;
    } cases[] = {
        {"listed read-only, Yes", true, {IDYES}, L"a.txt"},
        {"listed read-only, Yes to all", true, {IDYESTOALL}, L"a.txt"},
        {"made read-only after the listing, Yes", false, {IDYES}, L"b.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring target = folder + L"\\out";
        std::wstring path = target + L"\\" + c.readOnly;
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        RunHost("rm -rf " + Quote(UnixPath(target)));
        CreateDirectoryW(target.c_str(), nullptr);
        // A fresh object for each case, so its path is empty unless the case sets it.
        MakesReadOnly gui;
        if (c.before) {
            WriteFileBytes(path, c.readOnly == L"a.txt" ? "a" : "b");
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
        } else {
            gui.path = path;
        }
        g_boxes.clear();
        // One answer is scripted, for the question; the refusal box that follows gets g_answer,
        // which is Yes.
        g_answers = c.answers;
        gui.ExtractArchive(archive->GetPath(), target.c_str());
        ASSERT_EQ(2u, g_boxes.size());
        // In the last case the file was absent when the folder was listed, yet the same question
        // must still come.
        EXPECT_EQ(L"The file " + path + L" already exists. Replace it?", std::wstring(g_boxes[0].text));
        EXPECT_STREQ(L"Create Destination File", g_boxes[1].text);
        EXPECT_EQ(path, std::wstring(g_boxes[1].subtitle)) << "the box names the file";
        EXPECT_NE(0u, GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY) << "still read-only";
        std::string contents;
        for (const wchar_t* name : {L"a", L"b", L"c"}) contents += ReadFileBytes(target + L"\\" + name + L".txt");
        // Only the refused file keeps its small letter: "aBC" when it is a.txt, "AbC" when it is
        // b.txt.
        EXPECT_EQ(c.readOnly == L"a.txt" ? "aBC" : "AbC", contents) << "kept, and the others extracted";
        // ls -A also counts names starting with a dot, so a hidden leftover would show.
        EXPECT_EQ(0, RunHost("[ $(ls -A " + Quote(UnixPath(target)) + " | wc -l) = 3 ]", &out)) << "no work file is left";
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// The replace question is a modal loop in which the panes read the archive again: here another program
// replaces it while the question is open and the shared tree is read anew. The extraction goes on with the
// archive as it was when it began, for the whole archive and for one folder of it.
TEST_F(ZipGUITest, AQuestionDuringAnExtractionLetsThePanesReadTheReplacedArchive)
{
    std::wstring folder = FreshFolder(L"GuiQuestion");
    std::string out;
    // pack.zip holds the folder d with three files and next.zip only x.txt, so a name alone tells
    // which of the two was read.
    ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(folder)) + " && mkdir -p s/d && printf A > s/d/a.txt && "
                         "printf B > s/d/b.txt && printf C > s/d/c.txt && cd s && zip -q -r ../pack.zip d && "
                         "rm -r d && printf X > x.txt && zip -q ../next.zip x.txt",
                         &out))
        << out;
    const std::wstring path = folder + L"\\pack.zip";
    class ReplacesOnQuestion : public CZipGUI {
    public:
        CZipArchiveCache* cache = nullptr;
        std::wstring folder, path;
        int OnReplaceFile(const wchar_t* target) override
        {
            // The copy is made under another name and then renamed over pack.zip. The rename swaps
            // in a new file rather than rewriting the old one, so a handle already open goes on
            // reading the old bytes.
            RunHost("cd " + Quote(UnixPath(folder)) + " && cp next.zip swap.zip && mv swap.zip pack.zip");
            // Plays the panes: the cache's archive object is opened again, which reads the
            // replaced file, and closed. Its tree is still used after Close.
            CZipFile* shared = cache->GetArchive(path.c_str());
            EXPECT_TRUE(shared->Open());
            shared->Close();
            EXPECT_EQ(L"x.txt", std::wstring(shared->GetRoot()->children[0]->name)) << "the panes' tree is new";
            return CZipGUI::OnReplaceFile(target);
        }
    };
    const struct {
        const char* what;
        bool whole;
    } cases[] = {{"the whole archive", true}, {"its folder d", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before left pack.zip replaced by next.zip, so it is built anew. Only
        // out/d/a.txt exists beforehand, so one question is asked and the swap happens once, while
        // the extraction is under way.
        ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(folder)) + " && rm -rf out pack.zip && mkdir -p out/d && "
                             "printf old > out/d/a.txt && cd s && rm -f ../pack.zip && mkdir d && printf A > d/a.txt && "
                             "printf B > d/b.txt && printf C > d/c.txt && zip -q -r ../pack.zip d && rm -r d",
                             &out))
            << out;
        // Fills the shared tree with the original contents, so that there is something for the
        // question to change.
        CZipFile* shared = m_cache.GetArchive(path.c_str());
        ASSERT_TRUE(shared->Open());
        shared->Close();
        ReplacesOnQuestion gui;
        gui.cache = &m_cache;
        gui.folder = folder;
        gui.path = path;
        g_boxes.clear();
        g_answers = {IDYESTOALL};
        const std::wstring target = folder + L"\\out";
        if (c.whole) gui.ExtractArchive(path.c_str(), target.c_str());
        else gui.ExtractItem(path.c_str(), L"d", target.c_str());
        ASSERT_EQ(1u, g_boxes.size()) << "one question, for a.txt";
        std::string contents;
        for (const wchar_t* name : {L"a", L"b", L"c"}) contents += ReadFileBytes(target + L"\\d\\" + name + L".txt");
        EXPECT_EQ("ABC", contents);
        // x.txt exists only in the replacing archive; finding it here would mean the extraction
        // had moved over to the new tree.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((target + L"\\x.txt").c_str()));
    }
}

// Presses the progress window's Cancel once the given number of bytes was read.
class CancelsAfter : public CZipGUI {
public:
    explicit CancelsAfter(DWORD bytes) : m_left(bytes) {}
    // Subtracts each read from m_left and acts when it reaches exactly zero, so the number given
    // must fall at the end of a read. A file's full size does: reads of 40000 and 30000 take 70000
    // to 30000 and then to 0. Reads of zero bytes are skipped, and once m_left is zero the button
    // is not pressed again.
    BOOL OnBytesRead(DWORD count) override
    {
        BOOL goOn = CZipGUI::OnBytesRead(count);
        if (count && m_left && (m_left -= count) == 0) {
            // Finds the progress window without holding its handle: among this thread's top-level
            // windows, it is the one with the Cancel button. That requires the hook to run on the
            // thread that made the window. The click is posted, not sent, so it takes effect only
            // when messages are next handled.
            EnumThreadWindows(
                GetCurrentThreadId(),
                [](HWND window, LPARAM) {
                    if (HWND cancel = GetDlgItem(window, IDC_PRG_CANCEL)) PostMessageW(cancel, BM_CLICK, 0, 0);
                    return TRUE;
                },
                0);
            Sleep(20);  // the progress window's next setter looks for the click
        }
        // This was decided before the click, so the read itself still reports that work goes on.
        // The cancel has to be noticed by a later step.
        return goOn;
    }

private:
    DWORD m_left;
};

TEST_F(ZipGUITest, ACancelAfterTheLastNonEmptyFileKeepsTheOldArchive)
{
    std::wstring folder = FreshFolder(L"GuiCancelEmpty");
    WriteFileBytes(folder + L"\\full.txt", std::string(70000, 'f'));
    for (const wchar_t* name : {L"empty1.txt", L"empty2.txt"}) WriteFileBytes(folder + L"\\" + name, "");
    WriteFileBytes(folder + L"\\GuiCancelEmpty.zip", "the old archive");
    CStringArray names;
    // full.txt goes first, so the cancel falls after its last byte with two empty files left.
    // Those have no bytes to read, so the cancel must be noticed some other way before the old
    // archive is replaced.
    for (const wchar_t* name : {L"full.txt", L"empty1.txt", L"empty2.txt"}) names.Add(name);
    CancelsAfter gui(70000);
    // This object is not the fixture's m_gui, so it needs the hooks of its own.
    gui.SetOptionsPrompt(AnswerOptions);
    gui.SetCreatedNotify(Created);
    g_answers = {IDYES};
    gui.AddSelectionToArchive(names, folder.c_str());
    ASSERT_EQ(1u, g_boxes.size()) << "the replace question, nothing after the cancel";
    EXPECT_EQ("the old archive", ReadFileBytes(folder + L"\\GuiCancelEmpty.zip"));
    EXPECT_TRUE(g_created.empty()) << "no created notice";
    std::string out;
    // Four files: the three sources and the old archive.
    EXPECT_EQ(0, RunHost("[ $(ls -A " + Quote(UnixPath(folder)) + " | wc -l) = 4 ]", &out)) << "no work file is left";
}

// Lines of 28 characters, as the box shows a name without spaces.
std::wstring BoxLines(const std::wstring& text)
{
    std::wstring lines;
    // The break goes in front of each line but the first, so none trails: 60 characters give lines
    // of 28, 28 and 4.
    for (size_t at = 0; at < text.size(); at += 28) lines += (at ? L"\r\n" : L"") + text.substr(at, 28);
    return lines;
}

TEST_F(ZipGUITest, AnEntryNameTooLongIsNamedBeforeAnythingIsWritten)
{
    std::wstring parent = FreshFolder(L"GuiLongNames");
    g_useChosen = TRUE;
    g_chosen.folder = parent.c_str();
    g_chosen.level = 4;
    // 259 and 260 characters are written; 261 are refused before anything is written, and named. (Names of
    // more bytes than characters are the writer's test: the host's file names here are ASCII.)
    std::wstring deep = parent + L"\\D";
    std::wstring entry = L"D";
    CreateDirectoryW(deep.c_str(), nullptr);
    // The lengths add up to the first limit: "D" is 1, two folders of 100 with their separators
    // make 203, and a separator with 55 letters makes 259.
    for (int i = 0; i < 2; ++i) {
        std::wstring name(100, (wchar_t)(L'a' + i));
        deep += L"\\" + name;
        entry += L"\\" + name;
        CreateDirectoryW(deep.c_str(), nullptr);
    }
    std::wstring last(55, L'z');
    WriteFileBytes(deep + L"\\" + last, "z");
    entry += L"\\" + last;
    // With an archive already there, the first round asks the replace question too, so each round
    // expects exactly one box.
    WriteFileBytes(parent + L"\\long.zip", "the old archive");
    for (size_t length = 259; length <= 261; ++length) {
        SCOPED_TRACE(testing::Message() << length);
        // The first round uses the name as built; the next two rename the file to one letter more,
        // giving 260 and then 261.
        if (length > entry.size()) {
            ASSERT_TRUE(MoveFileW((deep + L"\\" + last).c_str(), (deep + L"\\" + last + L"y").c_str()));
            last += L"y";
            entry += L"y";
        }
        ASSERT_EQ(length, entry.size());
        g_chosen.name = L"long.zip";
        g_boxes.clear();
        g_answers = {IDYES};
        m_gui.AddFolderToArchive((parent + L"\\D").c_str());
        ASSERT_EQ(1u, g_boxes.size());
        if (length <= 260) {
            EXPECT_EQ(L"The archive " + parent + L"\\long.zip already exists. Replace it?", std::wstring(g_boxes[0].text));
            EXPECT_EQ(std::to_string(length) + "\n",
                      Python("print(max(len(n) for n in zipfile.ZipFile(" + Quote(UnixPath(parent + L"\\long.zip")) +
                             ").namelist()))"));
            continue;
        }
        // The box shortens the name to its first 28 characters, three dots and its last 81: 112
        // characters, which is four full lines of 28. It comes instead of the replace question, so
        // the Yes scripted above is not used up.
        EXPECT_EQ(L"The archive was not made and nothing was replaced: an entry name is longer than 260 characters."
                  L"\r\n\r\n" + BoxLines(entry.substr(0, 28) + L"..." + entry.substr(entry.size() - 81)),
                  std::wstring(g_boxes[0].text));
        EXPECT_STREQ(L"Archive: long.zip", g_boxes[0].subtitle);
        EXPECT_EQ("260\n", Python("print(max(len(n) for n in zipfile.ZipFile(" +
                                   Quote(UnixPath(parent + L"\\long.zip")) + ").namelist()))"))
            << "the archive of the run before is kept";
    }
}

}  // namespace

namespace {

// Entries kept out for one cause get one box naming them all, once the extraction ends (one file in the way of
// a folder's entries gave a box for each, before Cancel could be reached); an entry that would replace the
// archive being extracted is kept out without a question (answered Yes, it said "Error creating file" and the
// rest of the archive was not extracted), and the archive keeps its bytes.
TEST_F(ZipGUITest, EntriesKeptOutGetOneBoxForEachCause)
{
    std::wstring folder = FreshFolder(L"GuiKeptOut");
    // The inner kept.zip is a plain file holding "self", packed under the same name as the archive
    // around it. Extracted beside that archive, this entry would land on it.
    ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(folder)) +
                         " && mkdir -p s/d && cd s && for i in 1 2 3 4 5 6; do printf $i > d/$i.txt; done &&"
                         " printf self > kept.zip && printf z > z.txt && zip -q -r ../kept.zip d kept.zip z.txt"));
    const std::string before = ReadFileBytes(folder + L"\\kept.zip");
    // Puts a file where the folder d should go, so none of the six entries below d can be written.
    ASSERT_EQ(0, RunHost("printf blocker > " + Quote(UnixPath(folder) + "/d")));
    CZipFile* archive = m_cache.GetArchive((folder + L"\\kept.zip").c_str());
    ASSERT_TRUE(archive->Open());
    g_boxes.clear();
    m_gui.ExtractArchive(archive->GetPath(), folder.c_str());
    ASSERT_EQ(2u, g_boxes.size()) << "one box for the six entries behind the file, one for the archive";
    const std::wstring blocked = g_boxes[0].text.str(), self = g_boxes[1].text.str();
    for (int i = 1; i <= 6; ++i) EXPECT_NE(std::wstring::npos, blocked.find(L"d/" + std::to_wstring(i) + L".txt")) << i;
    EXPECT_NE(std::wstring::npos, self.find(L"replace the archive being extracted"));
    // z.txt was packed last, so it arrives only if neither kind of kept-out entry ends the
    // extraction.
    EXPECT_EQ("z", ReadFileBytes(folder + L"\\z.txt")) << "the entry after them is extracted";
    EXPECT_EQ(before, ReadFileBytes(folder + L"\\kept.zip"));
    EXPECT_EQ("blocker", ReadFileBytes(folder + L"\\d"));
}

// Another program made "report" and "report.", "memo" and "memo ", in a folder whose files' paths pass 259
// characters: an archive of the folder, or of a file alone, holds each file's own bytes under its own name
// (Wine's path rules dropped the dot or space and read the sibling's bytes).
TEST_F(ZipGUITest, AnArchiveReadsEachFileByItsOwnName)
{
    std::wstring parent = FreshFolder(L"GuiEdgeNames");
    const std::string deep(200, 'd'), name(40, 'n');
    // The files are made by the host's shell because ordinary Windows path handling drops a dot or
    // space at the end of a name, and then the pairs could not exist side by side.
    ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(parent)) + " && mkdir -p " + deep + "/Data && cd " + deep + "/Data &&"
                         " printf sibling > report && printf chosen > report. && printf memo > memo &&"
                         " printf 'memo space' > 'memo ' && printf long > " + name));
    const std::wstring data = parent + L"\\" + std::wstring(deep.begin(), deep.end()) + L"\\Data";
    // Guards the premise of the test. Beyond the parent's path there are 247 characters, so the
    // parent must be at least 13 long for the total to pass 259.
    ASSERT_GT(data.size() + 1 + name.size(), 259u);
    // The commands are stored as lambdas and run in the loop, after g_chosen has been filled in.
    const struct {
        std::function<void()> add;
        std::string list;
        const char* what;
    } cases[] = {
        {[&] { m_gui.AddFolderToArchive(data.c_str()); },
         "[('Data/memo', b'memo'), ('Data/memo ', b'memo space'), ('Data/" + name +
             "', b'long'), ('Data/report', b'sibling'), ('Data/report.', b'chosen')]",
         "the folder"},
        {[&] { m_gui.AddFileToArchive((data + L"\\report.").c_str()); }, "[('report.', b'chosen')]", "report. alone"},
        {[&] { m_gui.AddFileToArchive((data + L"\\memo ").c_str()); }, "[('memo ', b'memo space')]", "memo  alone"},
    };
    for (const auto& c : cases) {
        g_useChosen = TRUE;
        g_chosen.folder = parent.c_str();
        g_chosen.name = L"edge.zip";
        g_chosen.level = 4;
        // The first round makes edge.zip without a question; the later ones replace it and need
        // this Yes.
        g_answers = {IDYES};
        g_boxes.clear();
        c.add();
        // Prints each name with its bytes, so a right name holding the sibling's data fails as
        // well. Folder entries are left out.
        EXPECT_EQ(c.list + "\n",
                  Python("z=zipfile.ZipFile(" + Quote(UnixPath(parent + L"\\edge.zip")) +
                         ");print(sorted((n,z.read(n)) for n in z.namelist() if not n.endswith('/')))"))
            << c.what;
        EXPECT_EQ("sibling", ReadFileBytes(data + L"\\report")) << c.what;
    }
    // The replace question asks of the archive's own name: "held.zip." is asked about (No keeps it) though no
    // "held.zip" stands beside it, and "edge.zip." is made without a question beside the "edge.zip" made above.
    ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(parent)) + " && printf keep > held.zip."));
    for (const wchar_t* archive : {L"held.zip.", L"edge.zip."}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(archive)));
        const bool held = archive[0] == L'h';
        g_useChosen = TRUE;
        g_chosen.folder = parent.c_str();
        g_chosen.name = archive;
        g_chosen.level = 4;
        // No serves both rounds: it keeps held.zip., and if edge.zip. were wrongly asked about,
        // the box count would give it away.
        g_answers = {IDNO};
        g_boxes.clear();
        m_gui.AddFileToArchive((data + L"\\memo").c_str());
        ASSERT_EQ(held ? 1u : 0u, g_boxes.size());
        if (held) {
            EXPECT_EQ(L"The archive " + parent + L"\\held.zip. already exists. Replace it?",
                      std::wstring(g_boxes[0].text));
            EXPECT_EQ("b'keep'\n", Python("print(open(" + Quote(UnixPath(parent) + "/held.zip.") + ",'rb').read())"));
        } else {
            EXPECT_EQ("[('memo', b'memo')]\n",
                      Python("z=zipfile.ZipFile(" + Quote(UnixPath(parent) + "/edge.zip.") +
                             ");print(sorted((n,z.read(n)) for n in z.namelist()))"));
        }
    }
    // An archive named "two.zip." beside "two.zip" is read, listed and extracted by its own name.
    ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(parent)) + " && mkdir one two && printf one > one/f.txt &&"
                         " printf two > two/f.txt && (cd one && zip -q ../two.zip f.txt) &&"
                         " (cd two && zip -q ../two.zip. f.txt) && mkdir out"));
    CZipFile* archive = m_cache.GetArchive((parent + L"\\two.zip.").c_str());
    ASSERT_TRUE(archive->Open());
    m_gui.ExtractArchive(archive->GetPath(), (parent + L"\\out").c_str());
    EXPECT_EQ("two", ReadFileBytes(parent + L"\\out\\f.txt")) << "the archive's own entry";
}

} // namespace
