/*
 * Maps an errno value to a Russian clause through one switch, keeping no state; a number without a
 * case gets the system's own description.
 */
#include "failure_reasons.h"

#include <cerrno>
#include <cstring>

namespace vostal {

std::string failureReason(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC: return "на диске не осталось места";
#ifdef EDQUOT
    // Not every platform defines EDQUOT, so the case is compiled only where the macro exists.
    case EDQUOT: return "исчерпана квота на диске";
#endif
    case EACCES:
    case EPERM: return "нет прав доступа к файлу или папке";
    case EROFS: return "диск доступен только для чтения";
    case EISDIR: return "на месте файла стоит папка";
    case ENOTDIR: return "на месте папки в пути стоит файл";
    case EFBIG: return "файл больше, чем разрешает ограничение на размер файлов";
    case ENAMETOOLONG: return "слишком длинный путь или имя файла";
    case ENOENT: return "файл или папка не найдены";
    case EEXIST: return "файл с таким именем уже есть";
    case EIO: return "ошибка чтения или записи на диске";
    case ELOOP: return "в пути слишком много символических ссылок";
    case EMFILE:
    case ENFILE: return "открыто слишком много файлов";
    default: break;
    }
    // Zero ends up here too, having no case. The text from strerror is copied into the result at
    // once, so a later call cannot change it.
    return "ошибка системы " + std::to_string(errorNumber) + " (" + std::strerror(errorNumber) + ")";
}

} // namespace vostal
