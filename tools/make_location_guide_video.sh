#!/usr/bin/env bash
# Renders the location step's guide video (app/assets/images/location/location_video_guide.mp4):
# a 16-second picture story without words, so it serves every interface language. A point is
# pressed on a map, its coordinates show in a card and are copied, then pasted into the
# location field. Needs ffmpeg with libx264; run it again after changing the story.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/app/assets/images/location/location_video_guide.mp4"
numbers="$root/app/assets/fonts/Inter-Regular.otf"
symbols="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
coordinates="55.7558, 37.6173"
mkdir -p "$(dirname "$out")"

# The coordinates typed into the field one character at a time, from 9 s to 11 s.
typing=""
for ((i = 1; i <= ${#coordinates}; ++i)); do
    start=$(awk "BEGIN { print 9 + ($i - 1) * 0.125 }")
    end=$(awk "BEGIN { print ($i == ${#coordinates}) ? 16 : 9 + $i * 0.125 }")
    text="${coordinates:0:i}"
    typing+=",drawtext=fontfile=$numbers:text='${text//,/\\,}':fontsize=30:fontcolor=black:x=420:y=77:enable='between(t,$start,$end)'"
done

filters="drawgrid=w=160:h=120:t=6:c=white@0.9"
filters+=",drawbox=x=0:y=430:w=1280:h=40:c=0xB9D7EA:t=fill"
filters+=",drawbox=x=600:y=290:w=120:h=80:c=0xCFE3C3:t=fill,drawbox=x=600:y=290:w=120:h=80:c=0x9DBF8C:t=3"
# The press and the pin.
filters+=",drawbox=x=640:y=310:w=40:h=40:c=0x6865FF@0.35:t=fill:enable='between(t,1.2,2)'"
filters+=",drawtext=fontfile=$symbols:text='●':fontsize=64:fontcolor=0x6865FF:x=638:y=246:enable='gte(t,2)'"
filters+=",drawtext=fontfile=$symbols:text='▼':fontsize=34:fontcolor=0x6865FF:x=652:y=292:enable='gte(t,2)'"
filters+=",drawtext=fontfile=$symbols:text='●':fontsize=26:fontcolor=white:x=653:y=262:enable='gte(t,2)'"
# The card with the coordinates and the copy sign; copied at 6 s.
filters+=",drawbox=x=420:y=520:w=440:h=110:c=white:t=fill:enable='gte(t,3)'"
filters+=",drawbox=x=420:y=520:w=440:h=110:c=0xDCDCDC:t=2:enable='gte(t,3)'"
filters+=",drawtext=fontfile=$numbers:text='${coordinates//,/\\,}':fontsize=34:fontcolor=black:x=450:y=557:enable='gte(t,3)'"
filters+=",drawbox=x=762:y=552:w=26:h=32:c=0x828282:t=3:enable='between(t,3,6)'"
filters+=",drawbox=x=772:y=562:w=26:h=32:c=0x828282:t=3:enable='between(t,3,6)'"
filters+=",drawbox=x=762:y=552:w=26:h=32:c=0x6865FF:t=3:enable='gte(t,6)'"
filters+=",drawbox=x=772:y=562:w=26:h=32:c=0x6865FF:t=3:enable='gte(t,6)'"
filters+=",drawtext=fontfile=$symbols:text='✓':fontsize=36:fontcolor=0x6865FF:x=820:y=554:enable='gte(t,6)'"
# The location field: it shows at 8 s, takes the text from 9 s and is done at 12 s.
filters+=",drawbox=x=340:y=60:w=600:h=64:c=white:t=fill:enable='gte(t,8)'"
filters+=",drawbox=x=340:y=60:w=600:h=64:c=0x828282:t=2:enable='between(t,8,12)'"
filters+=",drawbox=x=340:y=60:w=600:h=64:c=black:t=2:enable='gte(t,12)'"
filters+=",drawtext=fontfile=$symbols:text='●':fontsize=30:fontcolor=0x6865FF:x=362:y=74:enable='gte(t,8)'"
filters+="$typing"
filters+=",drawtext=fontfile=$symbols:text='✓':fontsize=36:fontcolor=0x2E9E4F:x=890:y=72:enable='gte(t,12)'"

ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "color=c=0xE9EEE4:s=1280x720:r=24:d=16" \
    -vf "$filters" \
    -c:v libx264 -profile:v baseline -pix_fmt yuv420p -crf 30 -preset veryslow -movflags +faststart -an \
    "$out"
echo "$out: $(stat -c %s "$out") bytes"
