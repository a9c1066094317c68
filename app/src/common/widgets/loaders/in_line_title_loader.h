#pragma once

#include "platform/state/effect.h"

#include <QProperty>
#include <QWidget>

class CupertinoLoader;

// The small spinner beside a title while its flag is on; with the flag off it is hidden
// and takes no space.
class InLineTitleLoader : public QWidget {
    Q_OBJECT
public:
    explicit InLineTitleLoader(const QProperty<bool> &isLoading, QWidget *parent = nullptr);

    CupertinoLoader *loader() const { return _loader; }

private:
    const QProperty<bool> &_isLoading;
    CupertinoLoader *_loader;
    Effect _effect;
};
