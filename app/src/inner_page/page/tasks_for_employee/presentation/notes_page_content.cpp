/*
 * Lays out the notes sub-page of the journal and a plain history page that holds one message.
 * NotesPageContent builds its frame once, in its constructor: section chips, a row with author
 * field, search and add button, then the cards, all inside one scroll area. The author field and
 * the cards are JournalPart subclasses, so they rebuild themselves when the observable named in
 * their read() changes, while the frame around them stays. Typed text goes to the controller's
 * notesSearchController, and the cards are drawn from its filteredNotes. Callbacks hold the
 * controller through a QPointer and do nothing once it is gone.
 */
#include "inner_page/page/tasks_for_employee/presentation/notes_page_content.h"

#include "common/widgets/avatars/avatar_with_name.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_variety_chips.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Returns the card inside an inset widget that has no parent yet; the layout it is added to takes
// ownership. The context only serves to work out the side padding.
QWidget *journalNoteWidget(JournalPageController &journal, const NoteModel &note, QWidget *context)
{
    QPointer<JournalPageController> owner(&journal);
    auto *card = new TapArea([owner] {
        if (owner)
            launch(owner->toNoteInnerPage(), QStringLiteral("toNoteInnerPage"));
    });
    card->setObjectName(QStringLiteral("NoteWidget"));
    // Without this attribute a QWidget subclass does not draw the border and background its style
    // sheet asks for.
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector by object name keeps the border off the child widgets.
    card->setStyleSheet(QStringLiteral("#NoteWidget { border: 1px solid #DCDCDC; border-radius: 12px; background: white; }"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    auto *header = new QHBoxLayout;
    // The author by id: notes carry no user data, and none is looked up for them.
    AvatarWithName::Options author;
    author.avatar.name = note.authorId;
    author.avatar.size = 20;
    author.textStyle = KitText::style(KitColors::black, 13, 300);
    auto *authorLine = new AvatarWithName(author);
    authorLine->setObjectName(QStringLiteral("noteAuthor"));
    // The stretch of 1 gives the author all spare width, which pushes the date to the right edge.
    header->addWidget(authorLine, 1);
    header->addWidget(journalText(note.updatedAt.format(QStringLiteral("dd.MM.yyyy HH:mm")), 12, false, 1, true));
    layout->addLayout(header);
    layout->addWidget(journalText(note.description, 15, false, 6));
    // One divider serves both links: a note with only a section gets the divider and the culture
    // line, a note with neither ends after its description.
    if (note.taskId || note.sectionId) {
        auto *divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: #EFEFEF;"));
        layout->addWidget(divider);
        // The task's status is passed as the closed flag, so the title is struck through and grey
        // when it is true.
        if (note.taskId)
            layout->addWidget(journalText(translate(QStringLiteral("to_task")) + QStringLiteral(": ") + journal.getTaskTitle(note.taskId),
                                          13, journal.getTaskStatus(note.taskId)));
        if (note.sectionId)
            layout->addWidget(journalText(translate(QStringLiteral("culture")) + QStringLiteral(": ") + journal.getSectionTitle(note.sectionId),
                                          13, false));
    }
    // The page padding sits on this outer widget because margins on the card's own layout would
    // fall inside its border.
    auto *inset = new QWidget;
    auto *insetLayout = new QVBoxLayout(inset);
    const int p = int(journalInnerPadding(context));
    insetLayout->setContentsMargins(p, 0, p, 0);
    insetLayout->addWidget(card);
    return inset;
}

// The author field: always "All performers"; its outline follows the executor dialog.
class NotesAuthorField : public JournalPart {
public:
    explicit NotesAuthorField(JournalPageController &journal)
        : _journal(&journal)
    {
        // Runs here rather than in the base constructor, where virtual calls would not yet reach
        // this class's read() and build(); _journal is already set by the initializer list.
        start();
    }

protected:
    void read() override
    {
        // The value is thrown away on purpose: reading it inside the effect is what makes the
        // field follow it.
        if (_journal)
            (void)_journal->executorPicker.isExecutorPickerOpen.value();
    }

    void build(QVBoxLayout *layout) override
    {
        // The build comes a turn after the change, so the controller may have been destroyed in
        // between.
        if (!_journal)
            return;
        QPointer<JournalPageController> owner = _journal;
        layout->addWidget(new JournalPickerField(translate(QStringLiteral("all_performers")),
                                                 _journal->executorPicker.isExecutorPickerOpen.value(), true, [owner] {
                                                     if (owner)
                                                         owner->executorPicking();
                                                 }));
    }

private:
    QPointer<JournalPageController> _journal;
};

// The note cards of the filter, or the message that there are none.
class NoteCards : public JournalPart {
public:
    explicit NoteCards(JournalPageController &journal)
        : _journal(&journal)
    {
        setObjectName(QStringLiteral("NoteCards"));
        start();
    }

protected:
    void read() override
    {
        if (_journal)
            (void)_journal->filteredNotes.value();
    }

    // The message alone stands while a filter change leaves no note; cards are made again.
    QString shownKey() const override
    {
        // The key is the same empty string for three notes as for two, and also without a
        // controller; only an empty list yields the message text.
        return _journal && _journal->filteredNotes.value().isEmpty() ? translate(QStringLiteral("no_notes_message")) : QString();
    }

    void build(QVBoxLayout *layout) override
    {
        if (!_journal)
            return;
        layout->setSpacing(12);
        const QList<NoteModel> notes = _journal->filteredNotes.value();
        if (notes.isEmpty()) {
            auto *none = new StyledLabel(translate(QStringLiteral("no_notes_message")), KitText::style(KitColors::secondaryText, 14, 300));
            none->setObjectName(QStringLiteral("NoNotesWidget"));
            none->setWordWrap(true);
            none->setAlignment(Qt::AlignCenter);
            layout->addSpacing(40);
            auto *inset = journalInsetRow(this);
            inset->addWidget(none);
            layout->addLayout(inset);
        }
        // An empty list makes no pass here, so the message and the cards never stand together.
        for (const NoteModel &note : notes)
            layout->addWidget(journalNoteWidget(*_journal, note, this));
    }

private:
    QPointer<JournalPageController> _journal;
};

} // namespace

NotesPageContent::NotesPageContent(JournalPageController &journal, InnerGrowingAreaPageController &inner, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NotesPageContent"));
    QPointer<JournalPageController> owner(&journal);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body follow the viewport's width instead of staying at its size hint.
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 12, 0, 130);
    column->setSpacing(12);
    // The same selection as on the task list.
    column->addWidget(new JournalVarietyChips(journal, inner, false));
    auto *row = journalInsetRow(this);
    // Stretches of 1 and 2 share what the add button leaves: of 300 px, about 100 go to the author
    // field and 200 to the search, if their minimum widths allow it.
    row->addWidget(new NotesAuthorField(journal), 1);
    _search = new JournalSearchField(journal.notesSearchText, translate(QStringLiteral("search_note")), [owner](const QString &text) {
        if (owner)
            owner->notesSearchController.setText(text);
    });
    _search->setObjectName(QStringLiteral("NoteSearchField"));
    row->addWidget(_search, 2);
    // Notes come only from the quick note: this is where the first one is written.
    auto *add = new JournalButton(JournalButton::Kind::lavender, JournalButton::Icon::plus, translate(QStringLiteral("add_note")), [owner] {
        if (owner)
            launch(owner->toNoteInnerPage(), QStringLiteral("toNoteInnerPage"));
    });
    add->setObjectName(QStringLiteral("AddNoteButton"));
    row->addWidget(add);
    column->addLayout(row);
    column->addWidget(new NoteCards(journal));
    // Takes the leftover height, so a few cards stay at the top instead of spreading out.
    column->addStretch(1);
    // Set only after the body has its layout, as QScrollArea requires; the scroll area then owns
    // the body.
    scroll->setWidget(body);
    outer->addWidget(scroll);
}

// Watches nothing, so the message keeps the text translated at the moment of the call. The caller
// takes ownership of the page.
QWidget *buildHistoryPageContent()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("HistoryPageContent"));
    auto *layout = new QVBoxLayout(page);
    auto *text = new StyledLabel(translate(QStringLiteral("journal_history_empty")), KitText::style(KitColors::secondaryText, 14, 300));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    // The label takes the page's width, so that its lines wrap within it.
    const int p = int(journalInnerPadding(page));
    layout->setContentsMargins(p, 40, p, 0);
    layout->addWidget(text);
    layout->addStretch(1);
    return page;
}
