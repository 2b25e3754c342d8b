/*
 * Converts mpv's node trees into the engine's own track and chapter lists. The public functions
 * first check that the node is an array, then walk its entries in order and read them through the
 * typed lookups at the top, which treat a missing key and a value of another format alike.
 * Malformed entries are skipped, so one bad entry does not cost the rest. Strings are copied into
 * QString, so the results do not depend on the node's memory.
 */
#include "mpvlists.h"

#include <cstring>
#include <optional>

namespace {

// The result points into the map, so it must not outlive the node. The first entry with the key
// decides: if its format differs, the search ends with null.
const mpv_node *field(const mpv_node_list &map, const char *key, mpv_format format)
{
    for (int i = 0; i < map.num; ++i) {
        if (std::strcmp(map.keys[i], key) == 0)
            return map.values[i].format == format ? &map.values[i] : nullptr;
    }
    return nullptr;
}

QString text(const mpv_node_list &map, const char *key)
{
    const mpv_node *value = field(map, key, MPV_FORMAT_STRING);
    return value ? QString::fromUtf8(value->u.string) : QString();
}

bool flag(const mpv_node_list &map, const char *key)
{
    const mpv_node *value = field(map, key, MPV_FORMAT_FLAG);
    return value && value->u.flag;
}

std::optional<MediaEngine::Track> track(const mpv_node &entry)
{
    if (entry.format != MPV_FORMAT_NODE_MAP)
        return std::nullopt;
    const mpv_node_list &map = *entry.u.list;
    const QString type = text(map, "type");
    const mpv_node *id = field(map, "id", MPV_FORMAT_INT64);
    // An id has no usable default, so its absence drops the entry, while a missing title or
    // language just stays empty.
    if (!id || (type != QLatin1StringView("audio") && type != QLatin1StringView("sub")))
        return std::nullopt;
    MediaEngine::Track t;
    t.kind = type == QLatin1StringView("audio") ? MediaEngine::Track::Kind::Audio : MediaEngine::Track::Kind::Subtitle;
    t.id = id->u.int64;
    t.title = text(map, "title");
    t.language = text(map, "lang");
    t.selected = flag(map, "selected");
    t.external = flag(map, "external");
    return t;
}

} // namespace

QList<MediaEngine::Track> tracksFromTrackList(const mpv_node &trackList)
{
    QList<MediaEngine::Track> tracks;
    if (trackList.format != MPV_FORMAT_NODE_ARRAY)
        return tracks;
    for (int i = 0; i < trackList.u.list->num; ++i) {
        if (const auto t = track(trackList.u.list->values[i]))
            tracks.append(*t);
    }
    return tracks;
}

QList<MediaEngine::Chapter> chaptersFromChapterList(const mpv_node &chapterList)
{
    QList<MediaEngine::Chapter> chapters;
    if (chapterList.format != MPV_FORMAT_NODE_ARRAY)
        return chapters;
    for (int i = 0; i < chapterList.u.list->num; ++i) {
        const mpv_node &entry = chapterList.u.list->values[i];
        if (entry.format != MPV_FORMAT_NODE_MAP)
            continue;
        // The pointer is tested, not the time, so a chapter at 0.0 is kept.
        if (const mpv_node *time = field(*entry.u.list, "time", MPV_FORMAT_DOUBLE))
            chapters.append({text(*entry.u.list, "title"), time->u.double_});
    }
    return chapters;
}

bool hasVideoTrack(const mpv_node &trackList)
{
    if (trackList.format != MPV_FORMAT_NODE_ARRAY)
        return false;
    for (int i = 0; i < trackList.u.list->num; ++i) {
        const mpv_node &entry = trackList.u.list->values[i];
        // The format check must come first, as u.list is only meaningful for a map or an array.
        if (entry.format == MPV_FORMAT_NODE_MAP && text(*entry.u.list, "type") == QLatin1StringView("video"))
            return true;
    }
    return false;
}
