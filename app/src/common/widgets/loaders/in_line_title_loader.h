#pragma once

#include <QProperty>
#include <QWidget>

class CupertinoLoader;

// The small spinner beside a title while its flag is on; with the flag off it is hidden
// and takes no space. The flag usually belongs to a controller, which can go before the view
// does, so the view reads it only when the flag itself calls: a notifier lets go of a flag
// that is destroyed, and it follows nothing else by accident (an effect would also follow the
// spinner's own animation state, read while it shows itself, and read the flag on its next
// change even after the flag was gone).
class InLineTitleLoader : public QWidget {
    Q_OBJECT
public:
    explicit InLineTitleLoader(const QProperty<bool> &isLoading, QWidget *parent = nullptr);

    CupertinoLoader *loader() const { return _loader; }

private:
    CupertinoLoader *_loader;
    QPropertyNotifier _onLoading;
};
