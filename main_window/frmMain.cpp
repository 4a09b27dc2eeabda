#include "main_window/frmMain.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "about_dialog/frmAbout.h"
#include "core/dictionary/load_error.h"
#include "core/dictionary/search/emoticon_finder.h"
#include "core/own/own_file.h"
#include "gui_common/clickable_image.h"
#include "gui_common/toolkit.h"
#include "gui_common/utf8_text.h"
#include "main_window/emoticon_list_view.h"
#include "main_window/own_entry_dialog.h"
#include "resources/face_pictures.h"

namespace grymka::gui {

namespace {

QString pathText(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

// The slot in `next` that shows the entry `slot` showed in `previous`, or 0 when it is gone.
// Only the own entries differ between the two: the program's follow them unchanged.
std::int32_t sameEntry(const LoadedDictionary& previous, std::int32_t slot,
                       const LoadedDictionary& next) {
    if (previous.origin(slot) == EntryOrigin::Own) {
        return next.findOwn(previous.emoticonUtf8(slot), previous.meaningUtf8(slot));
    }
    return slot - previous.ownEntryCount() + next.ownEntryCount();
}

// A plain QWidget reaches screen readers as a filler; the main window is a window (a frame).
QAccessibleInterface* mainWindowAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(frmMain::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

frmMain::frmMain(Toolkit& toolkit, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      toolkit_(toolkit),
      Label1(new QLabel(QStringLiteral("Lista grymek"), this)),
      List1(new EmoticonListView(this)),
      Command4(new QPushButton(QStringLiteral("Filtr"), this)),
      Command1(new QPushButton(QStringLiteral("WWW"), this)),
      Command2(new QPushButton(QStringLiteral("O programie"), this)),
      Command3(new QPushButton(QStringLiteral("Koniec"), this)),
      Gryma(new ClickableImage(this)),
      Label2(new QLabel(QStringLiteral("Objaśnienie"), this)),
      Text1(new QLineEdit(this)),
      Timer1(new QTimer(this)),
      ownFileWatcher_(new QFileSystemWatcher(this)),
      ownFileSettle_(new QTimer(this)) {
    static const bool accessibleAsWindow =
        (QAccessible::installFactory(mainWindowAccessible), true);
    Q_UNUSED(accessibleAsWindow);
    for (std::size_t frame = 0; frame < grm.size(); ++frame) {
        grm[frame] = QPixmap(resources::facePicture(static_cast<int>(frame)));
    }
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Grymka ++"));
    setWindowIcon(QIcon(resources::facePicture(resources::kIconFrame)));
    resize(242, 234);

    // Fixed places, in pixels at 96 dots per inch; resizing the window leaves them as they are.
    Label1->setGeometry(8, 0, 73, 17);
    List1->setGeometry(8, 16, 121, 160);
    Command4->setGeometry(144, 16, 81, 25);
    Command1->setGeometry(144, 48, 81, 25);
    Command2->setGeometry(144, 80, 81, 25);
    Command3->setGeometry(144, 112, 81, 25);
    Gryma->setGeometry(168, 152, 32, 32);
    Label2->setGeometry(8, 192, 129, 17);
    Text1->setGeometry(8, 208, 225, 19);
    // A desktop font wider than the one the layout was drawn for must not clip the captions.
    for (QLabel* label : {Label1, Label2}) {
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    }

    const std::pair<QWidget*, const char*> names[] = {
        {Label1, "Label1"},     {List1, "List1"},       {Command4, "Command4"},
        {Command1, "Command1"}, {Command2, "Command2"}, {Command3, "Command3"},
        {Gryma, "Gryma"},       {Label2, "Label2"},     {Text1, "Text1"}};
    for (const auto& [widget, name] : names) {
        widget->setObjectName(QLatin1String(name));
    }
    List1->setAccessibleName(QStringLiteral("Lista grymek"));
    Text1->setAccessibleName(QStringLiteral("Objaśnienie"));
    Gryma->setAccessibleName(QStringLiteral("Grymka"));

    List1->setModel(&model_);
    Text1->setReadOnly(true);
    // The loader keeps meanings of any length; a line edit would cut them at 32,767.
    Text1->setMaxLength(std::numeric_limits<int>::max());
    QPalette meaningColours = Text1->palette();
    meaningColours.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    Text1->setPalette(meaningColours);

    // No default button: Enter and Esc have no window-wide meaning.
    for (QPushButton* button : {Command1, Command2, Command3, Command4}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    setTabOrder(List1, Text1);
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    List1->setFocus();

    Timer1->setInterval(500);
    createListMenu();

    connect(List1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { List1_Click(); });
    connect(List1, &QAbstractItemView::clicked, this, [this] { List1_Click(); });
    connect(Command1, &QPushButton::clicked, this, &frmMain::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmMain::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmMain::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmMain::Command4_Click);
    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    connect(Gryma, &ClickableImage::clicked, this, &frmMain::Gryma_Click);

    // An editor or grymka-cli saves by renaming a new file over the old one, which a watch on
    // the file alone loses; the folder's watch sees that, and the file being made. A burst of
    // signals (the lock, the temporary file, the rename) gives one reading.
    ownFileSettle_->setSingleShot(true);
    ownFileSettle_->setInterval(100);
    connect(ownFileWatcher_, &QFileSystemWatcher::fileChanged, ownFileSettle_,
            qOverload<>(&QTimer::start));
    connect(ownFileWatcher_, &QFileSystemWatcher::directoryChanged, ownFileSettle_,
            qOverload<>(&QTimer::start));
    connect(ownFileSettle_, &QTimer::timeout, this, [this] {
        watchOwnFile();
        if (auto next = reloadOwnEntries(dictionary_); next != dictionary_) {
            showDictionary(std::move(next));
        }
    });
}

void frmMain::setDictionaryFiles(std::filesystem::path programFile, std::filesystem::path ownFile,
                                 std::unique_ptr<DictionaryPreload> preload) {
    programFile_ = std::move(programFile);
    ownFile_ = std::move(ownFile);
    preload_ = std::move(preload);
}

void frmMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Window managers may offer to maximize even a window that asks for no maximize button.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)) {
        QTimer::singleShot(0, this,
                           [this] { setWindowState(windowState() & ~Qt::WindowMaximized); });
    }
}

void frmMain::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused button, as Space does; no button is the window's default, so
    // Enter anywhere else (the list, the meaning box) still does nothing. A button passes the
    // keys it does not use on to its window, which is how they arrive here.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool enter = (event->key() == Qt::Key_Return && modifiers == Qt::NoModifier) ||
                       (event->key() == Qt::Key_Enter &&
                        (modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier));
    if (enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget());
            button != nullptr && button->isEnabled()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void frmMain::Form_Load() {
    const auto preload = std::move(preload_);
    // The early load read the same files, on another thread while Qt started.
    showDictionary(preload ? preload->takeLoaded() : loadDictionaries(programFile_, ownFile_));
    if (const std::string& problem = dictionary_->ownFileProblem(); !problem.empty()) {
        // Said once, over the window: the program goes on with its own dictionary.
        QTimer::singleShot(0, this, [this, message = fromUtf8(problem)] {
            toolkit_.messageBox(this, message, Toolkit::MessageIcon::Error);
        });
    }
    watchOwnFile();
    Timer1_Timer();
    Timer1->start();
}

void frmMain::List1_Click() {
    // The selected row, not the current one: a screen reader selects a row without moving the
    // list's cursor.
    const QModelIndexList selection = List1->selectionModel()->selectedIndexes();
    if (selection.isEmpty()) {
        return;
    }
    const QModelIndex selected = selection.constFirst();
    // The row knows its own slot, so entries that share an emoticon each show their meaning.
    Text1->setText(fromUtf8(dictionary_->meaningUtf8(model_.slotAt(selected.row()))));
    Text1->setCursorPosition(0);  // a long meaning shows its beginning
}

void frmMain::Command1_Click() {
    // A browser that cannot be started is no error worth a message.
    toolkit_.openUrl(QUrl(QStringLiteral(GRYMKA_HOME_PAGE)));
    List1->setFocus();
}

void frmMain::Command2_Click() {
    frmAbout about(toolkit_, this);
    about.exec();
    List1->setFocus();
}

void frmMain::Command3_Click() {
    Timer1->stop();
    toolkit_.endProgram();
}

void frmMain::Command4_Click() {
    LastFilter =
        toolkit_.inputBox(this, QStringLiteral("Podaj filtr, według którego mam pokazywać grymki"),
                          QStringLiteral("Filtr"), LastFilter);
    showListing(Listing::Filter, LastFilter);
}

void frmMain::selectRow(int row) {
    if (row >= model_.rowCount()) {
        return;  // nothing to select; the meaning box keeps its text
    }
    const QModelIndex index = model_.index(row, 0);
    List1->setCurrentIndex(index);
    List1->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    List1->scrollTo(index);
    List1_Click();
}

void frmMain::createListMenu() {
    listMenu_ = new QMenu(this);
    listMenu_->setObjectName(QStringLiteral("listMenu"));
    copyEmoticonAction_ =
        listMenu_->addAction(QStringLiteral("Kopiuj grymkę"), this, &frmMain::copyEmoticon);
    copyEmoticonAction_->setShortcut(QKeySequence::Copy);  // shown in the menu
    copyMeaningAction_ =
        listMenu_->addAction(QStringLiteral("Kopiuj objaśnienie"), this, &frmMain::copyMeaning);
    listMenu_->addSeparator();
    listMenu_->addAction(QStringLiteral("Wyjaśnij tekst ze schowka"), this,
                         &frmMain::explainClipboardText);
    listMenu_->addAction(QStringLiteral("Szukaj w objaśnieniach..."), this,
                         &frmMain::searchMeanings);
    listMenu_->addSeparator();

    // Their keys work in the list, with or without the menu; each is enabled only where it
    // applies, so a key does what the menu would.
    const auto ownEntryAction = [this](const QString& text, const QKeySequence& key,
                                       void (frmMain::*command)()) {
        auto* action = new QAction(text, this);
        if (!key.isEmpty()) {
            action->setShortcut(key);
            action->setShortcutContext(Qt::WidgetShortcut);
            List1->addAction(action);
        }
        connect(action, &QAction::triggered, this, command);
        listMenu_->addAction(action);
        return action;
    };
    addOwnAction_ = ownEntryAction(QStringLiteral("Dodaj grymkę..."), QKeySequence(Qt::Key_Insert),
                                   &frmMain::addOwnEntry);
    changeOwnAction_ = ownEntryAction(QStringLiteral("Zmień grymkę..."), QKeySequence(Qt::Key_F2),
                                      &frmMain::changeOwnEntry);
    removeOwnAction_ = ownEntryAction(QStringLiteral("Usuń grymkę"), QKeySequence(Qt::Key_Delete),
                                      &frmMain::removeOwnEntry);
    importAction_ =
        ownEntryAction(QStringLiteral("Importuj grymy.dat..."), {}, &frmMain::importEntries);
    connect(List1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmMain::updateOwnEntryActions);
    connect(&model_, &QAbstractItemModel::modelReset, this, &frmMain::updateOwnEntryActions);
    updateOwnEntryActions();

    // Ctrl+C copies the emoticon only while the list has the focus: in the meaning box it still
    // copies the selected text. This action stays enabled; the menu's greys out with no row.
    auto* copyShortcut = new QAction(List1);
    copyShortcut->setShortcut(QKeySequence::Copy);
    copyShortcut->setShortcutContext(Qt::WidgetShortcut);
    connect(copyShortcut, &QAction::triggered, this, &frmMain::copyEmoticon);
    List1->addAction(copyShortcut);

    List1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(List1, &QWidget::customContextMenuRequested, this, &frmMain::showListMenu);
}

void frmMain::showListMenu(const QPoint& position) {
    const bool selected = selectedSlot() != 0;
    copyEmoticonAction_->setEnabled(selected);
    copyMeaningAction_->setEnabled(selected);
    updateOwnEntryActions();
    listMenu_->popup(List1->viewport()->mapToGlobal(position));
}

std::int32_t frmMain::selectedSlot() const {
    const QModelIndex selected = List1->currentIndex();
    if (!selected.isValid() || !List1->selectionModel()->isSelected(selected)) {
        return 0;
    }
    return model_.slotAt(selected.row());
}

void frmMain::copyEmoticon() {
    if (const std::int32_t slot = selectedSlot(); slot != 0) {
        QGuiApplication::clipboard()->setText(fromUtf8(dictionary_->emoticonUtf8(slot)));
    }
}

void frmMain::copyMeaning() {
    if (const std::int32_t slot = selectedSlot(); slot != 0) {
        QGuiApplication::clipboard()->setText(fromUtf8(dictionary_->meaningUtf8(slot)));
    }
}

void frmMain::explainClipboardText() {
    showListing(Listing::Explanation, QGuiApplication::clipboard()->text());
}

void frmMain::searchMeanings() {
    lastSearch_ =
        toolkit_.inputBox(this, QStringLiteral("Podaj słowa, których mam szukać w objaśnieniach"),
                          QStringLiteral("Szukaj w objaśnieniach"), lastSearch_);
    showListing(Listing::Search, lastSearch_);
}

void frmMain::showListingAtStart(Listing listing, const QString& text) {
    if (listing == Listing::Filter) {
        LastFilter = text;
    } else if (listing == Listing::Search) {
        lastSearch_ = text;
    }
    showListing(listing, text);
}

// The filter, an explanation and a search show their rows alike: the first one selected with its
// meaning, the focus in the list.
void frmMain::showListing(Listing listing, const QString& text) {
    listing_ = listing;
    listingText_ = text;
    listRows();
    selectRow(0);
    List1->setFocus();
}

void frmMain::listRows() {
    switch (listing_) {
        case Listing::Filter:
            model_.showSlotsStartingWith(utf16View(listingText_));
            break;
        case Listing::Explanation:
            model_.setSlots(firstAppearances(dictionary_->explain(utf16View(listingText_))));
            break;
        case Listing::Search:
            model_.setSlots(dictionary_->searchMeanings(listingText_.toStdString()));
            break;
    }
}

void frmMain::showDictionary(std::shared_ptr<const LoadedDictionary> next) {
    const std::int32_t selected = selectedSlot();
    const std::int32_t keep =
        dictionary_ && selected != 0 ? sameEntry(*dictionary_, selected, *next) : 0;
    dictionary_ = std::move(next);
    model_.setDictionary(dictionary_);  // the old rows go with the old dictionary
    listRows();
    if (keep != 0) {
        if (const int row = model_.rowOf(keep); row >= 0) {
            selectRow(row);
        }
    }
}

void frmMain::selectSlot(std::int32_t slot) {
    if (model_.rowOf(slot) < 0) {
        // The list's filter hides the entry: every entry is listed instead.
        listing_ = Listing::Filter;
        listingText_.clear();
        listRows();
    }
    if (const int row = model_.rowOf(slot); row >= 0) {
        selectRow(row);
    }
}

void frmMain::readOwnFileAgain() {
    showDictionary(reloadOwnEntries(dictionary_));
}

void frmMain::watchOwnFile() {
    if (ownFile_.empty()) {
        return;
    }
    // The file, and its folder or, while that is not made yet, the nearest folder above it.
    QStringList wanted;
    const QFileInfo file(pathText(ownFile_));
    if (file.exists()) {
        wanted << file.absoluteFilePath();
    }
    QString folder = file.absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString above = QFileInfo(folder).absolutePath();
        if (above == folder) {
            break;
        }
        folder = above;
    }
    if (QFileInfo(folder).isDir()) {
        wanted << folder;
    }
    const QStringList watched = ownFileWatcher_->files() + ownFileWatcher_->directories();
    for (const QString& path : watched) {
        if (!wanted.contains(path)) {
            ownFileWatcher_->removePath(path);
        }
    }
    for (const QString& path : wanted) {
        if (!watched.contains(path)) {
            ownFileWatcher_->addPath(path);
        }
    }
}

void frmMain::updateOwnEntryActions() {
    // An own file that could not be read is never written.
    const bool writable = dictionary_ && dictionary_->ownFileWritable();
    const std::int32_t slot = selectedSlot();
    addOwnAction_->setEnabled(writable);
    importAction_->setEnabled(writable);
    changeOwnAction_->setEnabled(writable && slot != 0);
    removeOwnAction_->setEnabled(writable && slot != 0 &&
                                 dictionary_->origin(slot) == EntryOrigin::Own);
}

void frmMain::showError(const char* message) {
    toolkit_.messageBox(this, QString::fromUtf8(message), Toolkit::MessageIcon::Error);
}

void frmMain::saveFromDialog(
    OwnEntryDialog& dialog,
    const std::function<EntryText(const std::string&, const std::string&)>& save) {
    while (dialog.exec() == QDialog::Accepted) {
        try {
            const EntryText saved =
                save(dialog.emoticon().toStdString(), dialog.meaning().toStdString());
            readOwnFileAgain();
            selectSlot(dictionary_->findOwn(saved.emoticon, saved.meaning));
            break;
        } catch (const EntryError& error) {
            showError(error.what());  // nothing was saved; the dialog asks again
        } catch (const SaveError& error) {
            showError(error.what());
            readOwnFileAgain();  // the list shows the file as it is
            break;
        }
    }
    List1->setFocus();
}

void frmMain::addOwnEntry() {
    if (!addOwnAction_->isEnabled()) {
        return;
    }
    OwnEntryDialog dialog(QStringLiteral("Dodaj grymkę"), {}, {}, this);
    saveFromDialog(dialog,
                   [file = ownFile_](const std::string& emoticon, const std::string& meaning) {
                       return grymka::addOwnEntry(file, emoticon, meaning);
                   });
}

void frmMain::changeOwnEntry() {
    const std::int32_t slot = selectedSlot();
    if (slot == 0 || !changeOwnAction_->isEnabled()) {
        return;
    }
    // The entry as this dictionary holds it, whatever the watcher swaps in while the dialog is
    // open. A program entry gets an own one in its place, its meaning to edit.
    OwnEntryDialog dialog(QStringLiteral("Zmień grymkę"), fromUtf8(dictionary_->emoticonUtf8(slot)),
                          fromUtf8(dictionary_->meaningUtf8(slot)), this);
    saveFromDialog(dialog, [dictionary = dictionary_, slot](const std::string& emoticon,
                                                            const std::string& meaning) {
        return grymka::changeEntry(*dictionary, slot, emoticon, meaning);
    });
}

void frmMain::removeOwnEntry() {
    const std::int32_t slot = selectedSlot();
    if (slot == 0 || !removeOwnAction_->isEnabled()) {
        return;
    }
    const auto dictionary = dictionary_;
    const int row = List1->currentIndex().row();
    const QString question =
        QStringLiteral("Usunąć własną grymkę „%1”?").arg(fromUtf8(dictionary->emoticonUtf8(slot)));
    if (toolkit_.question(this, question)) {
        try {
            grymka::removeOwnEntry(*dictionary, slot);
        } catch (const SaveError& error) {
            showError(error.what());
        }
        readOwnFileAgain();
        // The row below takes the removed one's place, or the last row when it was the last.
        if (!List1->selectionModel()->hasSelection() && model_.rowCount() > 0) {
            selectRow(std::min(row, model_.rowCount() - 1));
        }
    }
    List1->setFocus();
}

void frmMain::importEntries() {
    if (!importAction_->isEnabled()) {
        return;
    }
    const QString source = toolkit_.openFileName(this, QStringLiteral("Importuj grymy.dat"));
    if (source.isEmpty()) {
        List1->setFocus();
        return;
    }
    try {
        const ImportCounts counts =
            grymka::importEntries(*dictionary_, std::filesystem::path(source.toStdU16String()));
        readOwnFileAgain();
        QString report = QStringLiteral("Dodane grymki: %1.\nJuż były w słowniku: %2.")
                             .arg(counts.added)
                             .arg(counts.alreadyThere);
        if (counts.skipped > 0) {
            report += QStringLiteral("\nPominięte, bo bez grymki: %1.").arg(counts.skipped);
        }
        toolkit_.messageBox(this, report, Toolkit::MessageIcon::None);
    } catch (const LoadError& error) {
        showError(error.what());
    } catch (const SaveError& error) {
        showError(error.what());
        readOwnFileAgain();
    }
    List1->setFocus();
}

void frmMain::Timer1_Timer() {
    Gryma->setPixmap(grm[static_cast<std::size_t>(face_.step())]);
}

void frmMain::Gryma_Click() {
    Gryma->hide();
    Timer1->stop();
}

}  // namespace grymka::gui
