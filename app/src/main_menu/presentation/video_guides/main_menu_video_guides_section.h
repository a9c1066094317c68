#pragma once

#include "common/widgets/containers/release_tap_area.h"
#include "common/widgets/keyed_rows.h"
#include "main_menu/models/main_menu_video_guide.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class VideoPlayerController;

// One guide's card: its title and description over a tilted label picture; on wide windows
// a play or viewed mark at the bottom, on narrow ones a grey check at the top right once
// viewed.
class VideoGuideCard : public ReleaseTapArea {
    Q_OBJECT
public:
    VideoGuideCard(const MainMenuVideoGuide &guide, bool isViewed, bool isWide, std::function<void()> onTap,
                   QWidget *parent = nullptr);
    const QString &guideId() const { return _guide.id; }
    bool isViewed() const { return _isViewed; }
    bool isHovered() const { return _isHovered; }
    // A guide seen since the card was made: its look changes in the same card.
    void setViewed(bool viewed);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRectF cardRect() const;
    // The size and the title and description texts, which follow the viewed state.
    void shape();

    MainMenuVideoGuide _guide;
    bool _isViewed;
    bool _isWide;
    bool _isHovered = false;
    QWidget *_title = nullptr;
    QWidget *_description = nullptr;
};

// The row of guides above the growing-area cards: the guides not yet viewed first, then
// the viewed ones in the order they were opened. A tap plays the guide in a dialog. The cards
// are kept per guide: a guide seen moves its own card to its new place.
class MainMenuVideoGuidesSection : public QWidget {
    Q_OBJECT
public:
    explicit MainMenuVideoGuidesSection(double sidePadding, QWidget *parent = nullptr);
    const QStringList &viewedGuideIds() const { return _viewed; }
    QList<VideoGuideCard *> cards() const;
    void openGuide(const MainMenuVideoGuide &guide);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showCards();

    double _sidePadding;
    QStringList _viewed;
    // Whether the cards shown are the wide ones; none before the first are made.
    std::optional<bool> _wide;
    QHBoxLayout *_row;
    std::unique_ptr<KeyedRows<MainMenuVideoGuide>> _cards;
};

// The guide's video in a large rounded frame over a dark barrier; the cross, a tap
// outside the frame and Escape close it.
class VideoGuideDialog : public QWidget {
    Q_OBJECT
public:
    explicit VideoGuideDialog(const QUrl &address, QWidget *parent = nullptr);
    ~VideoGuideDialog() override;
    VideoPlayerController *player() const { return _player.get(); }
    QWidget *frame() const { return _frame; }

    // Opens the dialog on the application's navigator.
    static void show(const QUrl &address);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void close();
    void place();

    std::unique_ptr<VideoPlayerController> _player;
    QWidget *_closeButton;
    QWidget *_frame;
    QWidget *_video = nullptr;
};
