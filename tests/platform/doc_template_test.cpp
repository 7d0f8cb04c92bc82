/*
 * Checks the life of documents, views and frames under a document template, using real Qt windows.
 * A template makes a document, then a frame with a view on it, and the document is destroyed when
 * its last view goes. Small document and view classes report to a shared tally, so the tests can
 * tell destruction from mere removal from a list. Closing a window ends its document at once, but
 * the Qt window itself goes only when deferred deletes are delivered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>

#include "platform/core/kv_main_app.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/kv_app_frame.h"
#include "platform/ui/kv_mdi_child_frame.h"
#include "tests/support/qt_application.h"

namespace {

// What the test's documents and views report: documents alive, and initial updates per view.
struct Tally {
    int documents = 0;
    int initialUpdates = 0;
};

// Counts in the constructor and destructor, so a count of 0 proves the objects are gone. It keeps
// a reference, so the Tally must outlive the document; the tests declare it before the template
// for that reason.
class TallyDocument : public CDocument {
public:
    explicit TallyDocument(Tally& tally) : m_tally(tally) { ++m_tally.documents; }
    ~TallyDocument() override { --m_tally.documents; }

private:
    Tally& m_tally;
};

class TallyView : public CView {
public:
    explicit TallyView(Tally& tally) : m_tally(tally) {}
    void OnInitialUpdate() override {
        ++m_tally.initialUpdates;
        CView::OnInitialUpdate();
    }

private:
    Tally& m_tally;
};

// The template keeps these factories and calls them for each new document, frame and view, long
// after this function has returned. They hold the tally by reference, which therefore has to
// outlive the template.
std::unique_ptr<CMultiDocTemplate> makeTemplate(Tally& tally) {
    return std::make_unique<CMultiDocTemplate>(
        2, [&tally] { return std::make_unique<TallyDocument>(tally); },
        [] { return std::make_unique<kvMDIChildFrame>(); },
        [&tally] { return std::make_unique<TallyView>(tally); });
}

// The application with a main frame, as an interactive start has them.
class DocTemplateTest : public ::testing::Test {
protected:
    // Qt allows no widget before the application object exists, so that comes first. The main
    // frame is registered before any test opens a child window.
    void SetUp() override {
        testsupport::ensureApplication();
        m_frame = std::make_unique<kvAppFrame>();
        m_app.SetMainWindow(m_frame.get());
        m_frame->show();
    }
    void TearDown() override {
        // The application holds a plain pointer, so it is cleared before the frame is destroyed
        // and does not dangle.
        m_app.SetMainWindow(nullptr);
        m_frame.reset();
    }

    // Opens a window on a new document of `docTemplate`, in the four steps of the program.
    static CDocument* open(CMultiDocTemplate& docTemplate, const std::string& title,
                           kvMDIChildFrame** frameOut) {
        // The pointers handed out here do not own anything: both become invalid once the window
        // closes and its deletes are delivered.
        CDocument* document = docTemplate.CreateNewDocument();
        kvMDIChildFrame* frame = docTemplate.CreateNewFrame(document);
        document->SetTitle(title);
        docTemplate.InitialUpdateFrame(frame, document, true);
        *frameOut = frame;
        return document;
    }

    // No event loop runs in these tests, so objects passed to deleteLater() would stay alive.
    // Sending the pending deletes by hand lets the list of sub-windows shrink before it is
    // checked.
    static void deliverDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    kvMainApp m_app{"zv", "ZV", "1", ""};
    std::unique_ptr<kvAppFrame> m_frame;
};

TEST_F(DocTemplateTest, ATemplateListsItsDocumentsWithTheirViewsAndFrames) {
    Tally tally;
    auto designs = makeTemplate(tally);
    kvMDIChildFrame* first = nullptr;
    kvMDIChildFrame* second = nullptr;
    CDocument* one = open(*designs, "Statement 1", &first);
    CDocument* two = open(*designs, "Statement 2", &second);
    EXPECT_EQ(tally.initialUpdates, 2); // once for each window's view

    // A failed ASSERT leaves only this lambda, not the test. The size checks come first because
    // the lines after them index the first view.
    const auto expectBoth = [&] {
        ASSERT_EQ(designs->GetDocuments(), (std::vector<CDocument*>{one, two}));
        ASSERT_EQ(one->Views().size(), 1U);
        ASSERT_EQ(two->Views().size(), 1U);
        EXPECT_EQ(one->Views()[0]->GetParentFrame(), first);
        EXPECT_EQ(two->Views()[0]->GetParentFrame(), second);
        EXPECT_EQ(one->Views()[0]->GetDocument(), one);
    };
    expectBoth();
    // Activating a window must not reorder the list, which stays in the order of opening.
    first->MDIActivate();
    expectBoth();
    // With the application not active the MDI area has no active child; the list does not care.
    m_frame->MdiArea()->setActiveSubWindow(nullptr);
    expectBoth();

    EXPECT_EQ(first->GetWindowText(), "Statement 1");
    two->SetTitle("Income");
    EXPECT_EQ(second->GetWindowText(), "Income");

    first->close();
    EXPECT_EQ(designs->GetDocuments(), std::vector<CDocument*>{two});
    // The document is already gone here, before the deferred deletes run; only the sub-window
    // still waits for them.
    EXPECT_EQ(tally.documents, 1);
    deliverDeletes();
    EXPECT_EQ(m_frame->MdiArea()->subWindowList().size(), 1);

    // Destroying the window directly, without close(), must end the document in the same way.
    second->DestroyWindow();
    EXPECT_TRUE(designs->GetDocuments().empty());
    EXPECT_EQ(tally.documents, 0);
    deliverDeletes();
    EXPECT_TRUE(m_frame->MdiArea()->subWindowList().isEmpty());
}

// A second frame on a document numbers the titles; the document lives until its last view goes.
TEST_F(DocTemplateTest, ADocumentInTwoFramesGoesWithItsLastView) {
    Tally tally;
    auto designs = makeTemplate(tally);
    kvMDIChildFrame* first = nullptr;
    CDocument* document = open(*designs, "Balance", &first);
    // Reuses the existing document, so only a frame and a view are added. That is why the initial
    // updates reach 2 while there is one document.
    kvMDIChildFrame* second = designs->CreateNewFrame(document);
    designs->InitialUpdateFrame(second, document, true);
    EXPECT_EQ(tally.initialUpdates, 2);
    EXPECT_EQ(first->GetWindowText(), "Balance:1");
    EXPECT_EQ(second->GetWindowText(), "Balance:2");

    first->close();
    ASSERT_EQ(designs->GetDocuments(), std::vector<CDocument*>{document});
    // With a single frame left the number is dropped again, so the title goes from "Balance:2"
    // back to "Balance".
    EXPECT_EQ(second->GetWindowText(), "Balance");
    second->close();
    EXPECT_TRUE(designs->GetDocuments().empty());
    EXPECT_EQ(tally.documents, 0);
    deliverDeletes();
}

// The program's own set-up can refuse a close; the document stays with its frame then.
TEST_F(DocTemplateTest, ARefusedCloseKeepsTheDocument) {
    class StubbornFrame : public kvMDIChildFrame {
    protected:
        // QWidget::close() returns false when the event is ignored, and the window stays.
        void closeEvent(QCloseEvent* event) override { event->ignore(); }
    };
    Tally tally;
    CMultiDocTemplate designs(
        2, [&tally] { return std::make_unique<TallyDocument>(tally); },
        [] { return std::make_unique<StubbornFrame>(); },
        [&tally] { return std::make_unique<TallyView>(tally); });
    kvMDIChildFrame* frame = nullptr;
    CDocument* document = open(designs, "Kept", &frame);
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(designs.GetDocuments(), std::vector<CDocument*>{document});
    // Closing through the document does not depend on the frame's consent, so it succeeds even
    // though this frame ignores close events.
    document->OnCloseDocument();
    EXPECT_TRUE(designs.GetDocuments().empty());
    EXPECT_EQ(tally.documents, 0);
    deliverDeletes();
}

TEST_F(DocTemplateTest, TheDocumentManagerOffersOnlyTheTemplatesAddedToIt) {
    Tally tally;
    auto designs = makeTemplate(tally);
    auto headers = makeTemplate(tally);
    AddDocTemplate(designs.get());
    EXPECT_TRUE(designs->IsInDocManager());
    EXPECT_FALSE(headers->IsInDocManager());
    EXPECT_EQ(kvDocManager::Instance().DocTemplates(), std::vector<CMultiDocTemplate*>{designs.get()});

    kvMDIChildFrame* frame = nullptr;
    CDocument* design = open(*designs, "Design", &frame);
    open(*headers, "Design -- Header", &frame);
    // Both templates have an open document, but the manager reports only those of registered
    // templates, so the header's is left out.
    EXPECT_EQ(kvDocManager::Instance().GetOpenDocuments(), std::vector<CDocument*>{design});

    // A template that goes leaves the manager, and its windows close.
    designs.reset();
    EXPECT_TRUE(kvDocManager::Instance().DocTemplates().empty());
    // Destroying the template destroyed its document at once; the one still counted belongs to the
    // other template.
    EXPECT_EQ(tally.documents, 1);
    // This template was not in the manager, yet it too has to close its own windows when it goes.
    headers.reset();
    EXPECT_EQ(tally.documents, 0);
    deliverDeletes();
    EXPECT_TRUE(m_frame->MdiArea()->subWindowList().isEmpty());
}

} // namespace
