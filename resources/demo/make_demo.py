#!/usr/bin/env python3
"""Writes the demo archive beside this script: issues 1, 2, 3 and 5 of the e-magazine.

Issue 4 is left out on purpose, so that importing 3 to 5 meets a missing issue folder.
The pages are windows-1251 text with CR LF line ends, as the magazine's own pages are.
Each issue: pelora<N>/index.htm (frameset), pelora<N>/frame/left.htm (contents), pelora<N>/pub/*.htm.
The contents frames carry on purpose the line shapes old issues have: titles in white and black that are
decoration, links spread over several lines, mixed letter case in paths and tags, size=2 fonts.
"""

import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))

PAGE_HEAD = [
    '<html>',
    '<head>',
    '<meta http-equiv="Content-Type" content="text/html; charset=windows-1251">',
    '<title>{title}</title>',
    '</head>',
]


def write_page(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(''.join(line + '\r\n' for line in lines).encode('cp1251'))


def index_page(number, first_article):
    return [line.format(title=f'Pelora № {number}') for line in PAGE_HEAD] + [
        '<frameset cols="210,*" border=1>',
        '<frame name="left" src="frame/left.htm" scrolling="auto">',
        f'<frame name="main" src="pub/{first_article}">',
        '<noframes>',
        '<body>Для чтения журнала нужен обозреватель, показывающий фреймы.</body>',
        '</noframes>',
        '</frameset>',
        '</html>',
    ]


def article_page(number, title, paragraphs):
    lines = [line.format(title=title) for line in PAGE_HEAD]
    lines += [
        '<body bgcolor="#FFFFFF" text="#000000" link="#008080" vlink="#004D4D">',
        f'<font size=1 color="#808080">Pelora № {number}</font>',
        f'<h2><font color="#008080">{title}</font></h2>',
    ]
    lines += [f'<p>{paragraph}</p>' for paragraph in paragraphs]
    lines += [
        '<hr size=1 noshade>',
        '<p><a href="../index.htm" target="_top">К началу номера</a></p>',
        '</body>',
        '</html>',
    ]
    return lines


def contents_head(number, month):
    return [line.format(title=f'Pelora № {number}: содержание') for line in PAGE_HEAD] + [
        '<body bgcolor="#E8F4F4" link="#003C3C" vlink="#006060">',
        '<table width="100%" bgcolor="#008080" cellpadding=4><tr><td align=center>',
        f'<font color="#FFFFFF"><b>PELORA № {number}</b><br>{month}</font>',
        '</td></tr></table>',
        '<p><font color="#000000"><b>Содержание</b></font></p>',
    ]


CONTENTS_TAIL = ['<hr size=1>', '<font size=1>Электронный журнал «Пелора»</font>', '</body>']

# Articles of each issue: file name, title, paragraphs.
ARTICLES = {
    1: [
        ('news1.htm', 'Журнал открыт', [
            'Вы держите в руках, точнее на экране, первый номер «Пелоры» — небольшого электронного журнала '
            'о книгах, городе и людях, которые любят читать.',
            'Журнал будет выходить раз в месяц. Каждый номер — это несколько коротких заметок, обзоров и '
            'писем читателей, собранных в одну папку, которую можно сохранить на диск и читать без сети.',
            'Редакция благодарит всех, кто помогал с первым выпуском, и ждёт ваших писем.',
        ]),
        ('news2.htm', 'Новый адрес редакции', [
            'С этого месяца редакция работает в доме на Садовой улице, на втором этаже, рядом с читальным залом.',
            'Письма и дискеты с материалами можно оставлять у вахтёра в любой будний день.',
        ]),
        ('rev1.htm', 'Клавиатуры для долгого письма', [
            'Мы попросили трёх авторов журнала месяц писать только на новых клавиатурах и рассказать, что из этого вышло.',
            'Мягкий ход клавиш понравился всем, а вот короткий пробел оказался неудобен. '
            'Лучшей признана простая модель с полным рядом функциональных клавиш.',
            'Совет редакции: прежде чем покупать, напечатайте на клавиатуре хотя бы страницу текста.',
        ]),
        ('let1.htm', 'Первое письмо', [
            '«Здравствуйте! Узнал о журнале от друга и сразу переписал все файлы. '
            'Пожалуйста, пишите больше о старых книгах.» — Андрей, Самара.',
            'Ответ редакции: спасибо, Андрей! Обзор букинистических магазинов уже готовится.',
        ]),
    ],
    2: [
        ('ed2.htm', 'Слово редактора', [
            'Второй номер вышел почти вовремя, и за это мы должны благодарить читателей: '
            'за месяц пришло больше сорока писем.',
            'В этом выпуске — рассказ о вечере в библиотеке, обзор словарей и, конечно, ваши письма.',
        ]),
        ('news3.htm', 'Вечер в библиотеке', [
            'В пятницу в городской библиотеке прошёл вечер чтения вслух. Читали Чехова и Паустовского, '
            'а после пили чай с сушками.',
            'Следующий вечер назначен на последнюю пятницу месяца. Вход свободный.',
        ]),
        ('news4.htm', 'Курсы набора текста', [
            'При читальном зале открываются вечерние курсы слепого набора. Занятия дважды в неделю.',
            'Запись ведётся по телефону редакции.',
        ]),
        ('rev2.htm', 'Три новых словаря', [
            'Толковый словарь в одном томе удобен для дома: он лёгкий и крупно напечатан.',
            'Орфографический словарь на дискете проверяет слова быстро, но не знает многих новых терминов.',
            'Словарь синонимов мы советуем всем, кто пишет письма в журнал.',
        ]),
        ('let2.htm', 'О шрифтах', [
            '«Мелкий шрифт в оглавлении трудно читать на моём мониторе. Нельзя ли крупнее?» — Ольга, Тверь.',
            'Ответ редакции: в этом номере оглавление набрано крупнее. Напишите, стало ли лучше.',
        ]),
    ],
    3: [
        ('news5.htm', 'Журналу три месяца', [
            'Третий номер — маленький юбилей. Журнал теперь читают в двенадцати городах.',
            'В честь этого мы начинаем раздел «Архив», где будут собраны лучшие заметки прошлых выпусков.',
        ]),
        ('arch3.htm', 'Архив: лучшее за зиму', [
            'Здесь собраны заметки, о которых вы писали чаще всего.',
            'Первое место — обзор клавиатур из первого номера, второе — рассказ о вечере в библиотеке.',
        ]),
        ('rev3.htm', 'Букинистические магазины города', [
            'Мы обошли пять букинистических магазинов и составили для вас маленький путеводитель.',
            'Самый большой выбор — в магазине у вокзала, самые добрые продавцы — в подвальчике на Липовой.',
            'Цены везде разные, поэтому не спешите: одна и та же книга может стоить вдвое дешевле через улицу.',
        ]),
        ('let3.htm', 'Письма о старых книгах', [
            '«Спасибо за обзор магазинов! Нашёл там книгу, которую искал десять лет.» — Андрей, Самара.',
            '«Расскажите, как правильно хранить старые книги.» — Марина, Казань.',
            'Ответ редакции: о хранении книг — в одном из следующих номеров.',
        ]),
    ],
    5: [
        ('news6.htm', 'Мы вернулись', [
            'Четвёртый номер так и не вышел: пока редакция переезжала, пропали дискеты с материалами.',
            'Мы приносим извинения и обещаем, что лучшие заметки пропавшего номера появятся в следующих выпусках.',
        ]),
        ('rev4.htm', 'Как хранить старые книги', [
            'Книги не любят солнца, сырости и тесноты. Держите их стоя, не слишком плотно, подальше от батареи.',
            'Ветхий переплёт лучше обернуть чистой бумагой, а не плёнкой: под плёнкой заводится плесень.',
        ]),
        ('rev5.htm', 'Читальный зал летом', [
            'Летом читальный зал работает до восьми вечера, а по субботам — до трёх.',
            'В июле зал закроется на две недели для ремонта.',
        ]),
        ('let5.htm', 'Где четвёртый номер?', [
            '«Куда пропал четвёртый номер? Я уже думал, что журнал закрылся.» — Игорь, Пермь.',
            'Ответ редакции: журнал жив! Подробности — в заметке «Мы вернулись».',
        ]),
    ],
}

MONTHS = {1: 'январь', 2: 'февраль', 3: 'март', 5: 'май'}

# Contents frame bodies, between the common head and tail.
CONTENTS = {
    1: [
        '<p><font color="#008080"><b>Новости</b></font><br>',
        '<a href="../pub/news1.htm" target="main">Журнал открыт</a><br>',
        '<a href="../pub/news2.htm" target="main"><font size=2>Новый адрес редакции</font></a><br>',
        '<p><font color="#800000"><b>Обзоры</b></font><br>',
        '<a href="../pub/rev1.htm" target="main"><font size=2>',
        'Клавиатуры для долгого письма',
        '</font></a><br>',
        '<p><font color="#000080"><b>Письма</b></font><br>',
        '<a href="../pub/let1.htm" target="main">Первое письмо</a><br>',
    ],
    2: [
        '<p><font color="#008080"><b>От редакции</b></font><br>',
        '<a href="../pub/ed2.htm" target="main">Слово редактора</a><br>',
        '<p><font color="#006400"><b>Новости</b></font><br>',
        '<a href="../pub/news3.htm" target="main"><font face="Arial" SIZE=2>Вечер в библиотеке</font></a><br>',
        '<A HREF="../pub/news4.htm" TARGET="main">Курсы набора текста</A><br>',
        '<p><font color="#800000"><b>Обзоры</b></font><br>',
        '<a href="../pub/rev2.htm" target="main"><font size=2>Три новых словаря</font></a><br>',
        '<p><font color="#000080"><b>Письма</b></font><br>',
        '<a href="../pub/let2.htm" target="main">',
        '<font size=2>О шрифтах</font>',
        '</a><br>',
    ],
    3: [
        '<p><font color="#008080"><b>Новости</b></font><br>',
        '<a href="../pub/news5.htm" target="main">Журналу три месяца</a>'
        ' <a href="../PUB/arch3.htm" target="main"><font size=2>(архив)</font></a><br>',
        '<p><font color="#804000"><b>Обзоры</b></font><br>',
        '<a href="../pub/rev3.htm" target="main">',
        '<font size=2>Букинистические магазины города</font>',
        '</a><br>',
        '<p><font color="#000080"><b>Письма</b></font><br>',
        '<a href="../pub/let3.htm" target="main"><font size=2>Письма о старых книгах</font></a><br>',
    ],
    5: [
        '<p><font color="#008080"><b>Новости</b></font><br>',
        '<a href="../pub/news6.htm" target="main"><font size=2>Мы вернулись</font></a><br>',
        '<p><font color="#006400"><b>Обзоры</b></font><br>',
        '<a href="../pub/rev4.htm" target="main"><font size=2>Как хранить старые книги</font></a><br>',
        '<a href="../pub/rev5.htm" target="main"><font size=2>Читальный зал летом</font></a><br>',
        '<p><font color="#800000"><b>Письма</b></font><br>',
        '<a href="../pub/let5.htm" target="main">Где четвёртый номер?</a><br>',
    ],
}

# Issue 5 closes its contents frame in capitals, as some editors of the time wrote it.
CLOSING_TAG = {1: '</html>', 2: '</html>', 3: '</html>', 5: '</HTML>'}


def write_issue(number):
    folder = os.path.join(HERE, f'pelora{number}')
    shutil.rmtree(folder, ignore_errors=True)
    articles = ARTICLES[number]
    write_page(os.path.join(folder, 'index.htm'), index_page(number, articles[0][0]))
    contents = contents_head(number, MONTHS[number]) + CONTENTS[number] + CONTENTS_TAIL + [CLOSING_TAG[number]]
    write_page(os.path.join(folder, 'frame', 'left.htm'), contents)
    for file_name, title, paragraphs in articles:
        write_page(os.path.join(folder, 'pub', file_name), article_page(number, title, paragraphs))


if __name__ == '__main__':
    for issue in sorted(ARTICLES):
        write_issue(issue)
