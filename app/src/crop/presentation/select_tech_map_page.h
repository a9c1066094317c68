#pragma once

#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QWidget>

#include <memory>

class DonePurpleButton;
class QSpacerItem;
class QVBoxLayout;
class StyledLabel;
class TechmapController;
class TechmapListElement;

// The page "/selectTechMapPage": the header with the variety's block (a description, or the
// notice that the crop has no map with the request button), then the maps or a skeleton.
class SelectTechMapPage : public QWidget {
    Q_OBJECT
public:
    explicit SelectTechMapPage(TechmapController &controller, QWidget *parent = nullptr);

    QList<TechmapListElement *> rows() const;
    bool showsSkeleton() const { return _showsSkeleton; }
    bool showsNoMapBlock() const { return _showsNoMap; }
    // The gap between the header and the list.
    int listGap() const;
    DonePurpleButton *requestButton() const { return _request; }

private:
    void _rebuild();

    TechmapController &_controller;
    QVBoxLayout *_block = nullptr;
    QVBoxLayout *_list = nullptr;
    QSpacerItem *_listGap = nullptr;
    DonePurpleButton *_request = nullptr;
    bool _showsSkeleton = false;
    bool _showsNoMap = false;
    DeferredRebuild _deferred;
    std::unique_ptr<Effect> _effect;
};
